/*
 * Assembles a truck from separate physics bodies: a chassis on the root, and at each corner a
 * knuckle hinged to the chassis with a sphere wheel hinged to the knuckle. Build makes the drawn
 * parts and mounts first, then the root's body and colliders, then the corners, because each joint
 * needs the body it connects to. The steering and axle joints are handed to the controller by
 * corner index, along with the tuning values. SpeedSettingFor turns the wanted road speed into the
 * controller's own unit.
 */
#include "content/trucks/HingeTruckBuilder.h"

#include <algorithm>
#include <cmath>

#include "content/kit/ContentMaterials.h"
#include "content/kit/MeshBaker.h"
#include "content/kit/SceneKit.h"
#include "content/trucks/TruckBuilder.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/vehicles/BrakeLightEmit.h"
#include "game/vehicles/MonsterTruckController.h"
#include "game/vehicles/NOS.h"

namespace content {

using eng::GameObject;
using eng::Quaternion;
using eng::Transform;
using eng::Vector3;

namespace {


// Room kept between a wheel and the chassis blocks beside and above it.
constexpr float kWheelClearance = 0.08f;

// The chassis as two blocks the wheels never touch: a spine between the wheels and a deck above
// their tops.
void ChassisColliders(GameObject* body, const TruckModel& m) {
    const float r = m.style.wheelRadius;
    // Relies on the corner order FL, FR, RL, RR: index 1 gives the half track, and 0 and 2 are the
    // front and rear wheel of one side.
    const float halfTrack = std::fabs(m.wheelCentres[1].x);
    // With wheels at x = 1.2 and a radius of 0.8, the spine reaches 1.2 - 0.8 - 0.08 = 0.32 to
    // each side. The floor of 0.2 keeps the width positive for big wheels on a narrow track, where
    // the clearance then gets smaller.
    const float halfWidth = std::max(0.2f, halfTrack - r - kWheelClearance);  // the wheels are spheres
    const float length = std::max(m.bodyBoxSize.z, std::fabs(m.wheelCentres[0].z - m.wheelCentres[2].z));
    const float spineBottom = r * 0.7f;
    // The ground is y = 0, so a wheel's top is at 2r. For r = 0.8 the spine runs from 0.56 up to
    // 1.68, where the deck starts.
    const float deckBottom = 2.0f * r + kWheelClearance;
    auto* spine = body->AddComponent<eng::BoxCollider>();
    spine->SetCenter({0.0f, (spineBottom + deckBottom) * 0.5f, m.bodyBoxCentre.z});
    spine->SetSize({2.0f * halfWidth, deckBottom - spineBottom, length});
    // Keeps the deck at least 0.4 tall even when the roof is lower than that.
    const float top = std::max(m.roofHeight, deckBottom + 0.4f);
    auto* deck = body->AddComponent<eng::BoxCollider>();
    deck->SetCenter({0.0f, (deckBottom + top) * 0.5f, m.bodyBoxCentre.z});
    deck->SetSize({m.bodyBoxSize.x, top - deckBottom, length});
}

}  // namespace

// Inverts the controller's formula. For 90 km/h and a radius of 0.8: 25 m/s, 31.25 rad/s, about
// 1790 degrees per second, then 57.6, which rounds to 58.
int HingeTruckBuilder::SpeedSettingFor(float topSpeedKmh, float wheelRadius) {
    // A wheel without a radius gets setting 0 instead of a division by zero.
    if (wheelRadius <= 0.0f) return 0;
    // The controller turns its setting into degrees per second as setting / 1.60934 * 50.
    const float degreesPerSecond = topSpeedKmh / 3.6f / wheelRadius * eng::Mathf::Rad2Deg;
    // One step of the setting is about 31 degrees per second, so rounding shifts the wheel speed
    // by at most about 15.5.
    return static_cast<int>(std::lround(degreesPerSecond * 1.60934f / 50.0f));
}

GameObject* HingeTruckBuilder::Build(const TruckModel& m, const TruckOptions& o, const HingeTruckTuning& t) {
    GameObject* root = GameObject::Create(o.name);
    root->SetTag(o.tag);
    Transform* r = &root->transform();

    GameObject* body = SceneKit::Child("Body", r, {});
    GameObject* bodyMesh = SceneKit::Drawn("BodyMesh", &body->transform(), m.body, {o.paint, o.decal});
    bodyMesh->SetTag("mycar");
    SceneKit::Drawn("Chassis", &body->transform(), m.chassis, {ContentMaterials::World()});
    GameObject* brakeLights =
        SceneKit::Drawn("BrakeLights", &body->transform(), m.brakeLights, {ContentMaterials::BrakeLight()}, false);
    SceneKit::Child("AfterBurner", &body->transform(), m.afterBurner, Quaternion::LookRotation(Vector3::back()));

    SceneKit::Child("ProbPosition", r, m.propMount);
    GameObject* centre = SceneKit::Child("CenterOfMass", r, m.centreOfMass);
    GameObject* cams = SceneKit::Child("CameraPositions", r, {});
    SceneKit::Child("Chase", &cams->transform(), m.chaseCamera, Quaternion::Euler(12.0f, 0.0f, 0.0f));
    SceneKit::Child("Hood", &cams->transform(), m.hoodCamera);
    SceneKit::Child("Bumper", &cams->transform(), m.bumperCamera);

    auto* rb = root->AddComponent<eng::Rigidbody>();
    // The option's mass is for the whole truck, so the corners' share is taken off: with the
    // default tuning 4 * (70 + 25) = 380, and a truck of 2000 leaves 1620 here. The minimum of 200
    // stops a light truck from getting a tiny or negative chassis mass.
    const float sprungMass = std::max(200.0f, o.mass - 4.0f * (t.wheelMass + t.knuckleMass));
    rb->SetMass(sprungMass);
    rb->SetAngularDrag(0.3f);
    ChassisColliders(body, m);

    // One material shared by all four wheels. Combining by maximum takes the higher friction of
    // the two surfaces, so slippery ground can't bring the grip below wheelGrip.
    auto tyreGrip = std::make_shared<eng::PhysicMaterial>("HingeTyre");
    tyreGrip->dynamicFriction = t.wheelGrip;
    tyreGrip->staticFriction = t.wheelGrip;
    tyreGrip->frictionCombine = eng::PhysicMaterialCombine::Maximum;

    auto* controller = root->AddComponent<game::MonsterTruckController>();
    GameObject* knuckles = SceneKit::Child("Knuckles", r, {});
    auto wheelMesh = MeshBaker::ToMesh(m.wheel, "Tyre");
    // This order is the index into wheelCentres and into both of the controller's joint arrays.
    static constexpr const char* kCorners[4] = {"FL", "FR", "RL", "RR"};
    for (int i = 0; i < 4; ++i) {
        const Vector3 hub = m.wheelCentres[i];
        GameObject* knuckle = SceneKit::Child(std::string("Knuckle") + kCorners[i], &knuckles->transform(), hub);
        // The body is added before the hinge, and the axle below connects to it as well.
        knuckle->AddComponent<eng::Rigidbody>()->SetMass(t.knuckleMass);
        auto* steer = knuckle->AddComponent<eng::HingeJoint>();
        steer->SetAxis(Vector3::up());
        steer->SetConnectedBody(rb);
        steer->SetUseSpring(true);
        // The spring's rest target of 0 holds the wheel straight until the joint is steered. Rear
        // knuckles get the same hinge as front ones.
        steer->SetSpring({t.steerSpring, t.steerDamper, 0.0f});
        steer->SetUseLimits(true);
        // The stops lie 5 degrees past full lock, at 33 for the default 28, so the spring has room
        // to swing past its target.
        steer->SetLimits({-t.maxTurnAngle - 5.0f, t.maxTurnAngle + 5.0f, 0.0f});

        GameObject* wheel = SceneKit::Child(std::string("Wheel") + kCorners[i], &knuckle->transform(), {});
        auto* wheelBody = wheel->AddComponent<eng::Rigidbody>();
        wheelBody->SetMass(t.wheelMass);
        wheelBody->SetAngularDrag(0.05f);
        // Fast wheels: the default cap on spin would hold the truck back.
        wheelBody->SetMaxAngularVelocity(200.0f);
        auto* sphere = wheel->AddComponent<eng::SphereCollider>();
        sphere->SetRadius(m.style.wheelRadius);
        sphere->SetSharedMaterial(tyreGrip);
        auto* axle = wheel->AddComponent<eng::HingeJoint>();
        axle->SetAxis(Vector3::right());
        axle->SetConnectedBody(knuckle->GetComponent<eng::Rigidbody>());
        // Only switches the motor on; its speed and torque come from the values the controller
        // receives below.
        axle->SetUseMotor(true);
        // Left wheels turn their outer face to the left.
        const Quaternion facing = hub.x < 0.0f ? Quaternion::Euler(0.0f, 180.0f, 0.0f) : Quaternion::identity();
        GameObject* tyre = SceneKit::Drawn("Tyre", &wheel->transform(), wheelMesh, {o.tyre, o.rim, o.rim});
        // Only the drawn tyre is turned. The wheel body keeps its axis, so the axle hinges on both
        // sides share one direction.
        tyre->transform().SetLocalRotation(facing);

        controller->steeringJoint[static_cast<size_t>(i)] = steer;
        controller->wheelJoints[static_cast<size_t>(i)] = axle;
    }
    controller->SpeedKMH = SpeedSettingFor(t.topSpeed, m.style.wheelRadius);
    controller->torque = t.wheelTorque;
    controller->downForce = t.downForce;
    controller->MaxTurnAngle = t.maxTurnAngle;
    // With the default tuning this is 1.3 * 1.1 * 9.81, about 14 m/s².
    controller->steerLateralAccel = t.cornering * t.wheelGrip * 9.81f;
    controller->centerOfMass = &centre->transform();
    // Ground is a layer number, shifted here into a mask with that one bit set.
    controller->drivable = 1u << eng::LayerMask::Ground;
    // Rear wheels locked alone let the tail overtake the nose on rigid tyres: brake on all four.
    controller->allWheelBrake = true;

    root->AddComponent<game::NOS>();
    auto* lamps = root->AddComponent<game::BrakeLightEmit>();
    lamps->Mesh = brakeLights;

    controller->engineSound = TruckBuilder::AddEngineSound(*r, true);
    return root;
}

}  // namespace content
