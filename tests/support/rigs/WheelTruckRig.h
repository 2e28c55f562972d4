#pragma once
#include <array>
#include <string>

#include "engine/math/Vector3.h"

namespace eng {
class GameObject;
class Rigidbody;
class WheelCollider;
}  // namespace eng

namespace test::rigs {

// A simple four-wheel body on wheel colliders: a box chassis on "Default" and four wheels below it.
struct WheelTruckPlan {
    std::string name = "WheelTruck";
    eng::Vector3 position;  // the body's origin; wheels reach the ground about 0.4 m below it
    float yaw = 0.0f;
    float mass = 1500.0f;
    eng::Vector3 chassisSize{1.8f, 0.6f, 4.0f};
    float wheelBase = 2.6f;  // front to rear axle
    float track = 1.8f;      // left to right wheel
    float wheelRadius = 0.45f;
    float wheelMass = 20.0f;
    float suspensionDistance = 0.3f;
    float spring = 35000.0f;
    float damper = 4500.0f;
    float targetPosition = 0.5f;
};

struct WheelTruck {
    eng::GameObject* root = nullptr;
    eng::Rigidbody* body = nullptr;
    std::array<eng::WheelCollider*, 4> wheels{};  // front left, front right, rear left, rear right

    eng::WheelCollider& frontLeft() const { return *wheels[0]; }
    eng::WheelCollider& frontRight() const { return *wheels[1]; }
    eng::WheelCollider& rearLeft() const { return *wheels[2]; }
    eng::WheelCollider& rearRight() const { return *wheels[3]; }
    void SetMotorTorque(float perWheel) const;  // all four
    void SetBrakeTorque(float front, float rear) const;
    void SetSteerAngle(float degrees) const;  // front pair
    // Height of the wheel hub attach points above the body origin.
    static constexpr float kWheelTop = 0.2f;
};

WheelTruck BuildWheelTruck(const WheelTruckPlan& plan = {});

}  // namespace test::rigs
