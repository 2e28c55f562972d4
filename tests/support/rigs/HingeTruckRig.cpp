/*
 * Builds a truck from nine rigid bodies joined by hinges. At each corner the chassis carries a
 * knuckle on an upright, sprung hinge, and the knuckle carries a wheel on a sideways hinge. The
 * returned struct keeps both sets of joints: Drive runs the motors of the wheel hinges, and Steer
 * moves the spring targets of the upright ones. The joints are stored in the order FL, FR, RL, RR,
 * and Steer relies on the front pair coming first.
 */
#include "tests/support/rigs/HingeTruckRig.h"

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace test::rigs {

using namespace eng;

void HingeTruck::Drive(float degreesPerSecond, float force) const {
    for (HingeJoint* j : wheels) {
        j->SetUseMotor(true);
        j->SetMotor({degreesPerSecond, force, false});
    }
}

void HingeTruck::Steer(float degrees, bool rearCounterSteer) const {
    for (int i = 0; i < 4; ++i) {
        // The spring is read, changed and written back, so the stiffness and damper from the plan
        // survive.
        JointSpring s = steering[static_cast<size_t>(i)]->spring();
        // With counter-steer, 20 degrees at the front gives -10 at the rear; without it the rear
        // springs hold their wheels at 0.
        s.targetPosition = i < 2 ? degrees : (rearCounterSteer ? -0.5f * degrees : 0.0f);
        steering[static_cast<size_t>(i)]->SetSpring(s);
    }
}

HingeTruck BuildHingeTruck(const HingeTruckPlan& plan) {
    HingeTruck truck;
    truck.root = GameObject::Create(plan.name);
    truck.root->SetLayer(LayerMask::Default);
    truck.root->transform().SetPositionAndRotation(plan.position, Quaternion::Euler(0.0f, plan.yaw, 0.0f));
    truck.body = truck.root->AddComponent<Rigidbody>();
    truck.body->SetMass(plan.chassisMass);
    // The chassis rides above the wheel tops so it never touches its own wheels.
    auto* chassis = truck.root->AddComponent<BoxCollider>();
    chassis->SetSize({plan.track - 2.0f * 0.3f, 0.5f, plan.wheelBase + 0.6f});
    // The box is 0.5 high, so its underside lies 0.35 - 0.25 = 0.1 above the wheel tops.
    chassis->SetCenter({0.0f, plan.wheelRadius + 0.35f, 0.0f});

    // One material serves all four wheels and is kept in the struct, so changing its friction
    // there changes the grip of every wheel.
    truck.wheelMaterial = std::make_shared<PhysicMaterial>("Wheel");
    truck.wheelMaterial->dynamicFriction = 1.0f;
    truck.wheelMaterial->staticFriction = 1.0f;

    static constexpr const char* kCorners[4] = {"FL", "FR", "RL", "RR"};
    for (int i = 0; i < 4; ++i) {
        // Even indices are on the left and the first two are in front: FR, index 1, gets half the
        // track in +x and half the wheelbase in +z.
        const float x = (i % 2 == 0 ? -0.5f : 0.5f) * plan.track;
        const float z = (i < 2 ? 0.5f : -0.5f) * plan.wheelBase;
        GameObject* knuckle =
            GameObject::Create(std::string("Knuckle") + kCorners[i], &truck.root->transform());
        knuckle->transform().SetLocalPosition({x, 0.0f, z});
        knuckle->AddComponent<Rigidbody>()->SetMass(plan.knuckleMass);
        auto* steer = knuckle->AddComponent<HingeJoint>();
        steer->SetAxis(Vector3::up());
        steer->SetConnectedBody(truck.body);
        steer->SetUseSpring(true);
        steer->SetSpring({plan.steerSpring, plan.steerDamper, 0.0f});
        steer->SetUseLimits(true);
        // The hinge stops at maxSteer either way, even if Steer asks for more.
        steer->SetLimits({-plan.maxSteer, plan.maxSteer, 0.0f});

        GameObject* wheel = GameObject::Create(std::string("Wheel") + kCorners[i], &knuckle->transform());
        auto* rb = wheel->AddComponent<Rigidbody>();
        rb->SetMass(plan.wheelMass);
        auto* sphere = wheel->AddComponent<SphereCollider>();
        sphere->SetRadius(plan.wheelRadius);
        sphere->SetSharedMaterial(truck.wheelMaterial);
        auto* axle = wheel->AddComponent<HingeJoint>();
        axle->SetAxis(Vector3::right());
        // Joined to the knuckle and not to the chassis, so the axle swings round with the
        // steering.
        axle->SetConnectedBody(knuckle->GetComponent<Rigidbody>());
        truck.steering[static_cast<size_t>(i)] = steer;
        truck.wheels[static_cast<size_t>(i)] = axle;
    }
    return truck;
}

}  // namespace test::rigs
