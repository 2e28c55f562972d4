#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "game/common/AiDifficulty.h"
#include "game/race/RaceLinks.h"

namespace eng {
class Collider;
class Collision;
class Rigidbody;
}  // namespace eng

namespace game {

class CarDrive;
class LightDrive;
class Motorbike_Controller;
class ProgressTracker;
class Statistics;
class VehicleDrive;

// The computer driver of a racer. Every physics step it steers at the route marker the progress
// tracker keeps ahead of the vehicle (wandering a little to either side), picks a speed that drops
// before sharp turns and while the vehicle spins, and writes throttle, brake and steer into the
// vehicle's drive. Seven rays look for what is ahead and beside it every frame; a racer straight
// ahead starts an overtake, a racer beside it pushes the steer away. A vehicle pinned against
// something backs off, one that stays slow is put back on the route, and nitro triggers may fire
// its nitro.
class OpponentControl : public eng::Behaviour, public RaceLinks::OpponentDriver {
public:
    enum class AiState { FollowingPath = 0, Overtaking = 1 };
    // Writes its inputs before the drives read them.
    static constexpr int executionOrder = -10;

    // Tuning, set on the template.
    AiDifficulty difficulty = AiDifficulty::Meduim;
    float accelerationSensitivity = 1.0f;
    float accelerationWander = 0.1f;
    float accelerationFluctationRate = 0.5f;
    float brakeSensitivity = 1.0f;
    float steerSensitivity = 0.01f;
    float avoidanceSensitivity = 0.1f;
    float maxWanderDistance = 3.0f;
    float wanderRate = 0.1f;
    float cautionSpeed = 0.3f;
    float cautionAngle = 45.0f;
    float cautionAmount = 30.0f;
    float overtakeStrength = 1.5f;
    float maxOvertakeTime = 5.0f;
    float nitroProbability = 0.5f;
    bool randomBehaviour = true;
    float forwardDistance = 18.0f;
    float forwardLateralDistance = 1.5f;
    float sidewayDistance = 2.5f;
    float angleDistance = 8.0f;
    float sensorHeight = 0.0f;
    float respawnTime = 10.0f;
    float brakeSpeed = 50.0f;

    // Run-time state.
    AiState aiState = AiState::FollowingPath;
    eng::Ref<Statistics> stats;
    eng::Ref<VehicleDrive> drive;
    eng::Ref<eng::GameObject> target, overtakeTarget;
    eng::Vector3 offsetTargetPos, steerVector;
    float newSteer = 0, avoidanceSteer = 0, avoidOffset = 0, randomValue = 0, requiredSpeed = 0;
    float aproachingAngle = 0, spinningAngle = 0, cautionRequired = 0, throttleSensitvity = 0, throttle = 0;
    float targetAngle = 0, stuckTimer = 0, reverseTimer = 0, topSpeed = 0, currentSpeed = 0,
          overtakeCounter = 0;
    bool overtakeNow = false, reverse = false, somethingFront = false, somethingLeft = false,
         somethingRight = false, brakezone = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const eng::Collision& collision) override;
    void OnCollisionStay(const eng::Collision& collision) override;
    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerStay(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;

    void SetDifficulty(AiDifficulty level) override;
    void RandomizeAIBehaviour();
    void NavigateAI();
    void FeedInput(float motor, float brake, float steer);
    void Sensors();
    void CheckIfStuck();
    eng::Routine AttemptOvertake();
    void EndOvertake();
    eng::Routine Reverse();
    eng::Routine UseNitro(float seconds);
    void RespawnRacer();
    static float PositionDifference(const eng::Vector3& a, const eng::Vector3& b);

    // The elapsed game time the noise runs on; tests may hold it still.
    static inline float (*now)() = nullptr;

private:
    struct RayHit {
        bool hit = false, racer = false, ignored = false;
        eng::GameObject* object = nullptr;
    };
    RayHit Cast(const eng::Vector3& origin, const eng::Vector3& direction, float length) const;
    static bool IsRacer(const eng::GameObject& go);
    void StartOvertake(eng::GameObject& other);
    float Elapsed() const;

    eng::Ref<CarDrive> carDrive_;
    eng::Ref<LightDrive> lightDrive_;
    eng::Ref<Motorbike_Controller> bike_;
    eng::Ref<eng::Rigidbody> body_;
    eng::Ref<ProgressTracker> tracker_;
    float bestProgress_ = 0.0f, sinceProgress_ = 0.0f;
    bool progressSeen_ = false;
    int ignoredLayer_ = -1;
    bool pressedAhead_ = false;
};

}  // namespace game
