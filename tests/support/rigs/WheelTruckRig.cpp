/*
 * Assembles a four-wheel truck from one rigid body, a chassis box and four child wheel colliders,
 * then forwards torque and steering to those wheels. The builder stores the wheels front left,
 * front right, rear left, rear right, and the setters pick axles by index, so that order must
 * hold. The setters use the wheel pointers unchecked and need a truck that the builder has filled.
 */
#include "tests/support/rigs/WheelTruckRig.h"

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace test::rigs {

using namespace eng;

// The value is per wheel, not shared out: 100 puts 400 on the truck in total.
void WheelTruck::SetMotorTorque(float perWheel) const {
    for (WheelCollider* w : wheels) w->SetMotorTorque(perWheel);
}

void WheelTruck::SetBrakeTorque(float front, float rear) const {
    wheels[0]->SetBrakeTorque(front);
    wheels[1]->SetBrakeTorque(front);
    wheels[2]->SetBrakeTorque(rear);
    wheels[3]->SetBrakeTorque(rear);
}

// Both front wheels get the same angle; the rear pair is left as it was.
void WheelTruck::SetSteerAngle(float degrees) const {
    wheels[0]->SetSteerAngle(degrees);
    wheels[1]->SetSteerAngle(degrees);
}

WheelTruck BuildWheelTruck(const WheelTruckPlan& plan) {
    WheelTruck truck;
    truck.root = GameObject::Create(plan.name);
    truck.root->SetLayer(LayerMask::Default);
    truck.root->transform().SetPositionAndRotation(plan.position, Quaternion::Euler(0.0f, plan.yaw, 0.0f));
    truck.body = truck.root->AddComponent<Rigidbody>();
    truck.body->SetMass(plan.mass);
    auto* chassis = truck.root->AddComponent<BoxCollider>();
    chassis->SetSize(plan.chassisSize);
    // Puts the box's underside level with the hubs: at the default height of 0.6 it spans 0.2 to
    // 0.8.
    chassis->SetCenter({0.0f, WheelTruck::kWheelTop + plan.chassisSize.y * 0.5f, 0.0f});

    static constexpr const char* kNames[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    // Defaults give 0.3 * (1 - 0.5) = 0.15, so a wheel's lowest point rests at 0.2 - 0.15 - 0.45 =
    // -0.4 from the body origin.
    const float restExtension = plan.suspensionDistance * (1.0f - plan.targetPosition);
    for (int i = 0; i < 4; ++i) {
        // Even indices are left and the first two are front, so index 2 lands at x = -0.9, z =
        // -1.3.
        const float x = (i % 2 == 0 ? -0.5f : 0.5f) * plan.track;
        const float z = (i < 2 ? 0.5f : -0.5f) * plan.wheelBase;
        GameObject* go = GameObject::Create(kNames[i], &truck.root->transform());
        go->transform().SetLocalPosition({x, WheelTruck::kWheelTop, z});
        auto* wheel = go->AddComponent<WheelCollider>();
        wheel->SetRadius(plan.wheelRadius);
        wheel->SetMass(plan.wheelMass);
        wheel->SetSuspensionDistance(plan.suspensionDistance);
        wheel->SetSuspensionSpring({plan.spring, plan.damper, plan.targetPosition});
        // Forces act a little below the chassis, which keeps body roll moderate.
        wheel->SetForceAppPointDistance(restExtension + plan.wheelRadius);
        truck.wheels[static_cast<size_t>(i)] = wheel;
    }
    return truck;
}

}  // namespace test::rigs
