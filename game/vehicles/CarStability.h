#pragma once
#include "engine/math/Vector3.h"

namespace eng {
class Rigidbody;
class WheelCollider;
}  // namespace eng

namespace game {

// What keeps a tall truck fun where the tyres alone would not: anti-roll bars, air drag, rolling
// resistance and a little downforce on the ground; a little pitch and roll control and a levelling
// hand in the air; and a push back onto the wheels after resting on the roof or a side.
struct CarStability {
    float antiRollFront = 30000.0f;  // N per metre of travel difference across the axle
    float antiRollRear = 24000.0f;
    // Bump stops over the last part of the travel (and past it), so a hard landing is caught before
    // the chassis hits the ground: per metre into them, and per m/s of closing, times the wheel's load.
    float bumpStopZone = 0.2f;          // of the travel
    float bumpStopStiffness = 400.0f;   // 1/s^2
    float bumpStopDamping = 25.0f;      // 1/s
    float dragCoefficient = 0.55f;     // N per (m/s)^2
    float rollingResistance = 0.018f;  // of the weight, while rolling on the ground
    float downforce = 1.2f;            // N per (m/s)^2 of forward speed, with a wheel down
    float airPitch = 2.5f;             // rad/s^2 of pitch at full throttle or brake in the air
    float airRoll = 2.0f;              // rad/s^2 of roll at full steer in the air
    float airLevelling = 2.0f;         // rad/s^2 per radian of roll, levelling in the air
    // Holds the yaw rate near what the tyres can turn the truck at, so it does not spin out; 1/s.
    float yawAssist = 10.0f;
    float selfRightDelay = 2.0f;       // s resting on the roof or a side before the push
    float selfRightSpin = 1.8f;        // rad/s the push turns the truck at

    // State.
    float restingTime = 0.0f;  // s spent resting on the roof or a side
    bool righting = false;

    // Where a wheel's suspension stands this step, read once from its ground hit.
    struct WheelTravel {
        bool grounded = false;
        eng::Vector3 top, up;      // the wheel's centre at full compression, and its up
        float extension = 0.0f;    // below full compression; negative once the ground is past it
        float compression = 0.0f;  // 0 fully extended (and in the air) .. the suspension distance
    };
    static WheelTravel Measure(const eng::WheelCollider& wheel);

    // The bar across one axle: pushes the body up over the more compressed wheel, down over the other.
    static void AntiRoll(eng::Rigidbody& body, const WheelTravel& left, const WheelTravel& right, float stiffness);
    // How far a wheel is into its bump stop: from the start of the zone, and past the end of the
    // travel where the ground comes up into the tyre; 0 when clear.
    float BumpDepth(const eng::WheelCollider& wheel, const WheelTravel& travel) const;
    void BumpStop(eng::Rigidbody& body, const eng::WheelCollider& wheel, const WheelTravel& travel) const;

    // Drag, rolling resistance and downforce for the step.
    void Resist(eng::Rigidbody& body, const eng::Vector3& forward, const eng::Vector3& up, bool grounded) const;
    // Pitch from throttle minus brake, roll from steer, and a hand that levels the roll; airborne only.
    void AirControl(eng::Rigidbody& body, float pitchInput, float rollInput) const;
    // Takes yaw out beyond what tyres of this grip (in g) could turn the truck at, at its speed.
    void HoldYaw(eng::Rigidbody& body, float grip) const;
    // Counts time resting on the roof or a side; after selfRightDelay turns the truck back upright.
    void SelfRight(eng::Rigidbody& body, float dt);
};

}  // namespace game
