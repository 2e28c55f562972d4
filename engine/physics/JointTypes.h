#pragma once

namespace eng {

// A joint motor: drives towards targetVelocity (degrees per second) with at most force (N m).
// With freeSpin the motor only speeds the joint up, never brakes it.
struct JointMotor {
    float targetVelocity = 0.0f;
    float force = 0.0f;
    bool freeSpin = false;
};

// A spring: spring (N m per radian for a hinge, N/m for a wheel), damper and the target position
// (degrees for a hinge; for a wheel the fraction of the suspension travel, 0 fully extended).
struct JointSpring {
    float spring = 0.0f;
    float damper = 0.0f;
    float targetPosition = 0.0f;
};

// Angle limits of a hinge in degrees.
struct JointLimits {
    float min = 0.0f;
    float max = 0.0f;
    float bounciness = 0.0f;
};

}  // namespace eng
