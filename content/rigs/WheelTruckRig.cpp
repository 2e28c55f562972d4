/*
 * Builds a truck from a spec as one rigidbody object with a box chassis and four child objects
 * that each hold a wheel collider, then passes motor, brake and steer values on to those wheels.
 * The order fixed while building, front left, front right, rear left, rear right, is what the
 * brake and steer setters index by, so the two must stay in step.
 */
#include "content/rigs/WheelTruckRig.h"

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace content::rigs {

using namespace eng;

void WheelTruck::SetMotorTorque(float perWheel) const {
    for (WheelCollider* w : wheels) w->SetMotorTorque(perWheel);
}

void WheelTruck::SetBrakeTorque(float front, float rear) const {
    wheels[0]->SetBrakeTorque(front);
    wheels[1]->SetBrakeTorque(front);
    wheels[2]->SetBrakeTorque(rear);
    wheels[3]->SetBrakeTorque(rear);
}

void WheelTruck::SetSteerAngle(float degrees) const {
    wheels[0]->SetSteerAngle(degrees);
    wheels[1]->SetSteerAngle(degrees);
}

WheelTruck BuildWheelTruck(const WheelTruckSpec& spec) {
    WheelTruck truck;
    truck.root = GameObject::Create(spec.name);
    truck.root->SetLayer(LayerMask::Default);
    truck.root->transform().SetPositionAndRotation(spec.position, Quaternion::Euler(0.0f, spec.yaw, 0.0f));
    truck.body = truck.root->AddComponent<Rigidbody>();
    truck.body->SetMass(spec.mass);
    auto* chassis = truck.root->AddComponent<BoxCollider>();
    chassis->SetSize(spec.chassisSize);
    // Centred half its height above kWheelTop, so the underside of the box lies level with the
    // wheel objects' origins.
    chassis->SetCenter({0.0f, WheelTruck::kWheelTop + spec.chassisSize.y * 0.5f, 0.0f});

    static constexpr const char* kNames[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    // A suspension distance of 0.3 with a target of 0.5 gives 0.15 here; the wheel radius is added
    // below to get the force point.
    const float restExtension = spec.suspensionDistance * (1.0f - spec.targetPosition);
    for (int i = 0; i < 4; ++i) {
        // Even indices go left and odd ones right, the first two in front: index 2 lands at minus
        // half the track and minus half the wheel base, the rear left.
        const float x = (i % 2 == 0 ? -0.5f : 0.5f) * spec.track;
        const float z = (i < 2 ? 0.5f : -0.5f) * spec.wheelBase;
        GameObject* go = GameObject::Create(kNames[i], &truck.root->transform());
        go->transform().SetLocalPosition({x, WheelTruck::kWheelTop, z});
        auto* wheel = go->AddComponent<WheelCollider>();
        wheel->SetRadius(spec.wheelRadius);
        wheel->SetMass(spec.wheelMass);
        wheel->SetSuspensionDistance(spec.suspensionDistance);
        wheel->SetSuspensionSpring({spec.spring, spec.damper, spec.targetPosition});
        // Forces act a little below the chassis, which keeps body roll moderate.
        wheel->SetForceAppPointDistance(restExtension + spec.wheelRadius);
        truck.wheels[static_cast<size_t>(i)] = wheel;
    }
    return truck;
}

}  // namespace content::rigs
