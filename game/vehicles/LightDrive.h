#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/WheelCollider.h"
#include "game/vehicles/VehicleDrive.h"

namespace eng {
class Rigidbody;
}

namespace game {

// The lighter drive: motor torque straight from the throttle up to a top speed, brakes, steering
// that narrows with speed, a slow reverse on the brake from a standstill, and nitro that pushes the
// truck on while it has charge. Speeds are in its own unit.
class LightDrive : public VehicleDrive {
public:
    enum class SpeedUnit { MPH = 0, KPH = 1 };

    SpeedUnit speedUnit = SpeedUnit::KPH;
    // Nitro in use: set by the held button or the opponent driver; burns charge while throttling.
    bool usingNitro = false;
    float nitroCapacity = 1.0f;         // 0..1
    float nitroDepletionRate = 0.25f;   // charge per second of burning
    float nitroRegenerationRate = 0.1f; // charge per second while not asked for
    float nitroAcceleration = 5.0f;     // m/s^2 forwards while it burns
    float nitroAddedSpeed = 30.0f;      // added to the top speed while it burns (speed unit)
    // Shown while braking.
    eng::Ref<eng::GameObject> brakeLightGroup;
    // On a surface where drifting pays nothing: the fourth wheel's surface, every physics step.
    bool onPenaltySurface = false;
    // Slip at which a wheel throws its surface's dirt, lays marks and squeals (forward slip ratio;
    // sideways slip in radians).
    float forwardSlipLimit = 0.4f;
    float sidewaysSlipLimit = 0.25f;
    // A grounded wheel slid sideways far enough in the last step to count as a drift.
    bool drifting = false;

    // The four wheels, front left, front right, rear left, rear right, and their visible models;
    // found under "WheelColliders" and "Wheels" when left empty.
    std::vector<eng::Ref<eng::WheelCollider>> wheels;
    std::vector<eng::Ref<eng::Transform>> wheelModels;

    float maxSpeed = 150.0f;        // speed unit
    float reverseSpeed = 25.0f;     // speed unit
    float motorTorque = 9000.0f;    // N m over the rear wheels at full throttle
    float brakeTorque = 16000.0f;   // N m over all wheels at full brake
    float maxSteerAngle = 32.0f;    // degrees at rest
    float minSteerAngle = 10.0f;    // degrees at top speed
    int gears = 5;                  // shown gears, by speed

    float speed() const override { return FromMetres(forwardSpeed_); }
    float topSpeed() const override { return maxSpeed + (burning_ ? nitroAddedSpeed : 0.0f); }
    int currentGear() const override;
    // "MPH" or "KPH", appended to speed texts.
    const char* speedUnitName() const { return speedUnit == SpeedUnit::MPH ? "MPH" : "KPH"; }
    bool nitroBurning() const { return burning_; }

    void Awake() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    float FromMetres(float metresPerSecond) const;
    float ToMetres(float value) const;
    void ShowBrakeLights(bool on);
    void ReportWheelSlip();

    eng::Ref<eng::Rigidbody> body_;
    float forwardSpeed_ = 0.0f;
    bool burning_ = false;
    bool reversing_ = false;
    int brakeLightsShown_ = -1;
};

}  // namespace game
