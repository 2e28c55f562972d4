#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "game/vehicles/VehicleDrive.h"

namespace eng {
class AudioSource;
class HingeJoint;
class PhysicMaterial;
class Rigidbody;
}  // namespace eng

namespace game {

class CarControls;

// The truck controller of a truck built from hinged wheels: every wheel turns on a motor hinge,
// every wheel's knuckle on a spring hinge. It steers, drives and brakes all four (or the rear two),
// presses the truck down, and drives from the "Car" map of its own CarControls. At speed its full lock
// narrows to what the tyres can hold, and its knuckles sit on a rack rather than give way to the tyres.
// The race switches it off during the countdown; while it is off its map is off and the wheel motors
// let go.
//
// Other writers (the drive test, an opponent driver) can set externallyControlled and write the
// four inputs of VehicleDrive instead: throttle drives (below 0 it reverses, as the map's "Direction"
// does), brake brakes, handbrake handbrakes, steer
// steers. canBeControlled false holds the truck on its brakes; it starts true, since nothing but a
// race switches this controller off.
class MonsterTruckController : public VehicleDrive {
public:
    MonsterTruckController();
    // A copy takes the settings; it makes its own controls when it wakes and its own wheel material
    // when it starts.
    MonsterTruckController(const MonsterTruckController& other);
    ~MonsterTruckController() override;

    int SpeedKMH = 24;
    float torque = 300.0f;
    float angularSpeed = 1200.0f;  // degrees per second, recomputed from SpeedKMH when it starts
    float MaxTurnAngle = 30.0f;
    float downForce = 200.0f;
    bool allWheelDrive = true;
    bool allWheelTurn = true;
    bool allWheelBrake = false;
    float Raydistance = 1.7f;
    float skidWidth = 0.77f;
    uint32_t drivable = 1u << eng::LayerMask::Ground;
    eng::Ref<eng::Transform> centerOfMass;
    // Knuckles and wheels: 0 and 1 front (left, right), 2 and 3 rear.
    std::array<eng::Ref<eng::HingeJoint>, 4> steeringJoint;
    std::array<eng::Ref<eng::HingeJoint>, 4> wheelJoints;
    eng::Ref<eng::AudioSource> engineSound;
    float minPitch = 0.6f;
    float maxPitch = 1.6f;
    // m/s^2 a full-lock turn may ask of the tyres: at speed the lock narrows to keep to it.
    float steerLateralAccel = 8.0f;
    // Degrees a knuckle may stray from its aim, a steering rack the tyres can't push round; 0: springs only.
    float steerRackPlay = 0.1f;

    eng::Ref<eng::Rigidbody> rb;
    float horizontalInput = 0.0f;
    float verticalInput = 0.0f;
    float NOSInput = 0.0f;
    float verti = 0.0f;  // the throttle as the brake lights read it

    std::unique_ptr<CarControls> inputs;
    std::shared_ptr<eng::PhysicMaterial> WheelMaterial;
    float WheelDefaultFriction = 0.0f;
    eng::Ref<eng::Rigidbody> RB_Col;
    float col_value = 1.0f;

    // Takes the written VehicleDrive inputs in place of the "Car" map.
    bool externallyControlled = false;

    // The values the truck drives by this step: the map's, or the written inputs.
    float BrakeValue() const;
    float HandBrakeValue() const;

    // Degrees of full front lock at a speed (m/s): MaxTurnAngle at walking pace, narrowing with speed.
    float SteerLock(float metresPerSecond) const;
    // Front to rear knuckles, m.
    float Wheelbase() const;

    // Lifts the truck 1 m and stands it upright, keeping its heading.
    void ResetTruck();

    float speed() const override;     // km/h along its heading
    float topSpeed() const override;  // km/h the wheel motors drive at on the ground
    int currentGear() const override { return verticalInput < 0.0f ? -1 : 1; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnCollisionEnter(const eng::Collision& collision) override;
    void OnCollisionExit(const eng::Collision& collision) override;

private:
    eng::Vector2 Direction() const;
    float NOSValue() const;
    void Turn();
    void Aim(int first, float target, const eng::HingeJoint& from);
    void Drive(float brake);
    void Brakes(float brake, float handBrake);
    void PressDown();
    float WheelRadius() const;
};

}  // namespace game
