#pragma once
#include <array>
#include <memory>
#include <string>

#include "engine/math/Vector3.h"

namespace eng {
class GameObject;
class Rigidbody;
class HingeJoint;
class PhysicMaterial;
}  // namespace eng

namespace test::rigs {

// A four-wheel body built from hinge joints: each wheel (a sphere with its own body) turns on a
// motor hinge about its axle on a steering knuckle, and each knuckle turns on a spring hinge about
// the vertical on the chassis. All four wheels share one friction material.
struct HingeTruckPlan {
    std::string name = "HingeTruck";
    eng::Vector3 position;  // chassis origin; the wheel hubs sit at this height
    float yaw = 0.0f;
    float chassisMass = 1000.0f;
    float knuckleMass = 20.0f;
    float wheelMass = 40.0f;
    float wheelRadius = 0.5f;
    float wheelBase = 2.8f;
    float track = 2.0f;
    float steerSpring = 20000.0f;
    float steerDamper = 500.0f;
    float maxSteer = 35.0f;  // knuckle limits, degrees
};

struct HingeTruck {
    eng::GameObject* root = nullptr;
    eng::Rigidbody* body = nullptr;
    std::array<eng::HingeJoint*, 4> steering{};  // knuckles: front left, front right, rear left, rear right
    std::array<eng::HingeJoint*, 4> wheels{};    // wheel hinges in the same order
    std::shared_ptr<eng::PhysicMaterial> wheelMaterial;

    // Drives every wheel joint towards degreesPerSecond with at most force (N m); force 0 rolls free.
    void Drive(float degreesPerSecond, float force) const;
    // Spring targets of the front knuckles (and the rear ones, counter-steering by half).
    void Steer(float degrees, bool rearCounterSteer = false) const;
};

HingeTruck BuildHingeTruck(const HingeTruckPlan& plan = {});

}  // namespace test::rigs
