#pragma once
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/physics/WheelCollider.h"

namespace eng {
class AudioClip;
class AudioSource;
class Rigidbody;
}  // namespace eng

namespace game {

class Wheels;

// A two-wheeled racer: the rear wheel drives and brakes, the front steers less as the speed rises,
// the brake backs it up from a standstill, and a limiter holds the top speed. It shifts gears by
// speed, pushes itself down harder the faster it goes, leans its chassis into turns while the body
// itself stays upright, helps the velocity follow the heading, and draws on slipstream and nitro.
// Every controller (the player, the opponent driver, the replay, the ghost) writes motorInput,
// brakeInput, steerInput and usingNitro; there is no handbrake on a bike.
class Motorbike_Controller : public eng::Behaviour {
public:
    enum class SpeedUnit { MPH = 0, KPH = 1 };

    // Collaborators outside the vehicles: each is reached through its slot when set, and skipped
    // when not. Whether a race manager is in the scene (the bike then waits for the start).
    static inline std::function<bool()> raceManagerPresent;
    // The race sound manager's positional one-shot: clip, where, volume, minimum distance.
    static inline std::function<void(std::shared_ptr<eng::AudioClip>, eng::Vector3, float, float)> playClip;
    // True while the lean must hold still: replay playback, or a ghost playing this bike.
    static inline std::function<bool(const Motorbike_Controller&)> leanHeld;
    // Whether a ray's hit belongs to a racer; unset, any other rigid body counts.
    static inline std::function<bool(const eng::GameObject&)> isRacer;
    // The drift scorer on this bike, told whether it is sliding.
    static inline std::function<void(eng::GameObject& bike, bool drifting)> reportDrifting;

    SpeedUnit speedUnit = SpeedUnit::KPH;
    eng::Ref<eng::Transform> frontWheelTransform, rearWheelTransform;
    eng::Ref<eng::WheelCollider> frontWheelCollider, rearWheelCollider;
    std::vector<eng::Ref<eng::Transform>> wheeltransformList;  // [front, rear], built at start
    std::vector<eng::Ref<eng::WheelCollider>> wheelColliders;  // [front, rear], built at start
    std::vector<eng::Ref<Wheels>> wheelsComponent;              // their surface effects, where present
    std::array<bool, 2> shouldEmit{};  // each wheel's skid switch, [front, rear], as last written

    float forwardSlipLimit = 0.4f;
    float sidewaySlipLimit = 0.35f;
    float engineTorque = 1000.0f;
    float brakeTorque = 1000.0f;
    float maxSteerAngle = 30.0f;
    float topSpeed = 150.0f;
    float boost = 2000.0f;
    float brakeForce = 8000.0f;
    int numberOfGears = 6;
    eng::Vector3 centerOfMass;
    float downforce = 100.0f;
    float leanAmount = 60.0f;
    float maxLeanAngle = 40.0f;
    float leanDamping = 2.5f;
    float steerHelper = 0.5f;
    float traction = 0.5f;
    float slipstreamRayHeight = 0.5f;
    float slipstreamRayLength = 20.0f;
    float slipstreamStrength = 2.5f;
    float nitroStrength = 5.0f;
    float nitroAddedSpeed = 20.0f;
    float nitroRegenerationRate = 0.1f;
    float nitroDepletionRate = 0.25f;
    float nitroCapacity = 1.0f;
    bool enableSlipstream = true, enableNitro = true;
    eng::Ref<eng::AudioSource> engineAudioSource, nitroAudioSource;
    std::shared_ptr<eng::AudioClip> engineSound, nitroSound;
    std::vector<std::shared_ptr<eng::AudioClip>> crashSounds;
    eng::Ref<eng::Transform> chassis, handlebars;
    eng::Ref<eng::GameObject> brakelightGroup, nitroGroup;

    // Run-time state.
    eng::Ref<eng::Rigidbody> rigid;
    float currentSpeed = 0.0f;  // speed unit, a whole number
    float currentSteerAngle = 0.0f;
    int currentGear = 1;
    std::vector<float> gearSpeeds;
    float lean = 0.0f;
    float speedLimit = 150.0f;
    eng::Vector3 velocityDir;      // the velocity in the bike's own axes
    float currentRotation = 0.0f;  // yaw at the last step, degrees
    float topspeedCache = 150.0f;
    float nitroTopSpeed = 170.0f;
    bool reversing = false;
    bool controllable = false;
    bool usingNitro = false;
    float motorInput = 0.0f;  // 0..1
    float brakeInput = 0.0f;  // 0..1
    float steerInput = 0.0f;  // -1..1

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const eng::Collision& collision) override;

    // Metres per second in the speed unit, and back.
    float ToUnit(float metresPerSecond) const;
    float ToMetres(float speed) const;
    // The front wheel's steer angle this step, degrees.
    float frontSteerAngle() const { return frontSteer_; }
    bool nitroBurning() const { return nitroBurning_; }

private:
    void FindParts();
    void BuildGears();
    void ShiftGears();
    void EngineSound();
    void WheelEffects();
    void AlignWheels(float dt);
    void Ride(float dt);
    void Brake();
    void SteerHelper();
    void Slipstream();
    void Nitro(float dt);
    void SpeedLimiter();
    void DownForce();
    void Lean(float dt);
    void ShowBrakeLights(bool on);
    float ForwardVelocity() const;
    bool Outruns(const eng::WheelCollider& wheel, float torque) const;

    float frontSteer_ = 0.0f;
    std::array<float, 2> spin_{};  // visible wheels' turn about their axles, degrees
    bool nitroBurning_ = false;
    int brakeLightsShown_ = -1;
};

}  // namespace game
