#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/WheelFrictionCurve.h"
#include "game/vehicles/CarStability.h"
#include "game/vehicles/CarWheel.h"
#include "game/vehicles/DriveEngine.h"
#include "game/vehicles/Gearbox.h"
#include "game/vehicles/VehicleDrive.h"
#include "game/vehicles/VehicleLight.h"

namespace eng {
class AudioSource;
class Rigidbody;
}

namespace game {

class BoostManager;

// The wheel-collider drive of a monster truck: an engine with a torque curve and a rev limiter, an
// automatic gearbox whose clutch slips on pulling away, limited-slip differentials to all four
// wheels, brakes that never lock, speed-sensitive steering, and the chassis helpers of
// CarStability. Brake wins over throttle. A truck that stops with the brake held stays put; a fresh
// press of the brake at a standstill engages reverse, after which the brake drives it backwards
// and the throttle brakes (and at a standstill drives forwards again). A truck that cannot be
// controlled ignores its inputs and holds holdBrake. On the truck tagged "Player" outside the menu
// the engine makes 300 N m, 850 with the boost held, and the top speed follows the profile's
// selected truck (300 km/h with the boost). The boost is the scene's BoostManager's: its button, or
// the nitro key or button standing in for it, drains its charge bar, and without one nothing boosts.
class CarDrive : public VehicleDrive {
public:
    // True while the written inputs drive the truck; false: it reads the player's devices itself.
    bool externallyControlled = false;
    // The drive's own collision damage (CarDamage) counts only while this is set.
    bool damageEnabled = true;


    // Every wheel, the four corners first: front left, front right, rear left, rear right. Found
    // under "WheelColliders" and "Wheels" when left empty.
    std::vector<CarWheel> wheels;
    // Brake and reversing lamps; found among the truck's children when left empty.
    std::vector<eng::Ref<VehicleLight>> lights;
    // The engine's loop, pitched by its speed and louder on the throttle; the "EngineSound" child's
    // when left empty.
    eng::Ref<eng::AudioSource> engineSound;

    DriveEngine engine;
    Gearbox gearbox;
    CarStability stability;

    float maxSpeed = 150.0f;             // km/h: the truck's own top speed
    float reverseMaxSpeed = 30.0f;       // km/h
    float frontTorqueShare = 0.4f;       // of the drive to the front axle
    float differentialLock = 0.5f;       // 0 open .. 1 locked, across both axles and between them
    float launchRpm = 4600.0f;           // the clutch slips to hold the engine here pulling away
    float maxBrakeTorque = 20000.0f;     // N m over all wheels at full brake
    float frontBrakeShare = 0.6f;
    bool antiLock = true;                // brake no harder than the tyre can take
    float handbrakeTorque = 8000.0f;     // N m per handbraked wheel
    float handbrakeGrip = 0.55f;         // sideways grip left to handbraked wheels
    bool tractionControl = true;         // drive no harder than the tyre can take
    float grip = 1.0f;                   // scales every tyre's friction (taken when the truck starts)
    float rearGripBias = 1.1f;           // sideways grip of the rear tyres against the front, for stability
    float maxSteerAngle = 34.0f;         // degrees of full lock at walking pace
    // Full lock narrows with speed so that it asks for this share of what the tyres can give and
    // no more: the truck turns about as tight as they allow at any speed without sliding out.
    float steerGripLimit = 0.95f;
    float steerSlipAllowance = 3.0f;     // degrees of tyre slip added to that lock
    float steerSpeed = 170.0f;           // degrees per second the front wheels turn at
    float holdBrake = 0.3f;              // brake held while the truck cannot be controlled
    float boostShare = 0.8f;             // extra drive of the boost, of a full-throttle drive
    // Slip at which a wheel throws its surface's dirt, lays marks and squeals (forward slip ratio;
    // sideways slip in radians).
    float forwardSlipLimit = 0.4f;
    float sidewaysSlipLimit = 0.25f;

    // Readings (speed in the units setting, forward positive).
    float speed() const override;
    float topSpeed() const override;
    int currentGear() const override { return gearbox.gear; }
    float forwardSpeed() const { return forwardSpeed_; }  // m/s
    float engineRpm() const { return engineRpm_; }
    float steerAngle() const { return steerAngle_; }      // degrees, of the front wheels
    // Degrees of full lock at a speed (m/s), and at the truck's speed now.
    float SteerLock(float metresPerSecond) const;
    float steerLock() const { return SteerLock(forwardSpeed_); }
    bool isReversing() const { return direction_ < 0; }
    bool isBraking() const { return braking_; }
    bool isBoosting() const { return boosting_; }
    // A grounded wheel slid sideways far enough in the last step to count as a drift.
    bool drifting() const { return drifting_; }
    // The fourth wheel stands on a surface where drifting pays nothing.
    bool onPenaltySurface() const;
    int wheelsOnGround() const { return grounded_; }
    const CarWheel* frontLeftWheel() const { return Corner(0); }
    const CarWheel* frontRightWheel() const { return Corner(1); }
    const CarWheel* rearLeftWheel() const { return Corner(2); }
    const CarWheel* rearRightWheel() const { return Corner(3); }

    // The removal notice: lets go of the wheels and switches the lamps off, as when the truck goes.
    // It drives on from the next step if it is still in play.
    void RemovalNotice();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    const CarWheel* Corner(int i) const { return wheels.size() > static_cast<size_t>(i) ? &wheels[i] : nullptr; }
    void FindParts();
    void ReadControls();
    void ChooseDirection(float throttleIn, float brakeIn);
    void Steer(float steerIn, float dt);
    void Axles(float& wheelbase, float& track) const;
    void Drive(float pedal, float dt);
    void Brake(float pedal, float handbrakeIn);
    void SplitToWheels(float torque, float extra);
    float TyreTorqueLimit(const eng::WheelCollider& wheel) const;
    float SidewaysGrip(size_t wheel) const;
    void Assist(float dt);
    void SwitchLights();
    void ReportWheelSlip();
    float TopSpeedKmh() const;
    bool BoostHeld();
    float SelectedTruckTopSpeed() const;

    eng::Ref<eng::Rigidbody> body_;
    std::vector<eng::WheelFrictionCurve> baseForward_, baseSideways_;
    std::vector<float> torques_;
    std::vector<CarStability::WheelTravel> travel_;
    bool boostRules_ = false;
    bool boostHeld_ = false;     // the nitro key or button this step
    bool boostKeyDown_ = false;  // and as the boost manager last heard it
    eng::Ref<BoostManager> boostManager_;
    float boostSearchIn_ = 0.0f;
    bool boosting_ = false;
    bool drifting_ = false;
    bool braking_ = false;
    bool handbraking_ = false;
    bool seenBrake_ = false;
    bool brakeWasDown_ = false;
    int direction_ = 1;
    int grounded_ = 0;
    float forwardSpeed_ = 0.0f;
    float engineRpm_ = 0.0f;
    float steerAngle_ = 0.0f;
    float radius_ = 0.0f;  // of the powered wheels
    float pedal_ = 0.0f;   // the drive pedal of the last step, for the engine's note
};

}  // namespace game
