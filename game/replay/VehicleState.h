#pragma once
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace game {

// One recorded physics step of one racer.
struct VehicleState {
    eng::Vector3 Position, Velocity, AngularVelocity;  // world m; m/s; rad/s
    eng::Quaternion Rotation = eng::Quaternion::identity();
    float Throttle = 0, Brake = 0, Handbrake = 0, Steer = 0;
};

// The bike's leaning chassis, local to the bike.
struct MotorbikeChassisState {
    eng::Quaternion chassisRot = eng::Quaternion::identity();
};

}  // namespace game
