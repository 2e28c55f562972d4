/*
 * Assembles the scene object of a truck from a finished TruckModel. Meshes, mounts and the mirror
 * are made in every case; with o.physics set, a second stage adds the rigid body, box colliders,
 * wheel colliders, lamps, damage and engine sound, and wires the wheels, lamps and sound into
 * CarDrive. That stage reuses objects from the first, so the visible wheels and lamp meshes have
 * to exist by then. The wheel order of front left, front right, rear left, rear right ties model,
 * visible wheels and colliders together by index.
 */
#include "content/trucks/TruckBuilder.h"

#include "content/kit/ContentMaterials.h"
#include "content/kit/MeshBaker.h"
#include "content/kit/SceneKit.h"
#include "content/trucks/RearViewMirror.h"
#include "content/sounds/SoundBank.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/vehicles/CarDamage.h"
#include "game/vehicles/CarDrive.h"
#include "game/vehicles/VehicleLight.h"
#include "game/vehicles/Wheels.h"

namespace content {

using eng::GameObject;
using eng::Quaternion;
using eng::Transform;
using eng::Vector3;

eng::AudioSource* TruckBuilder::AddEngineSound(Transform& root, bool playOnAwake) {
    GameObject* engine = SceneKit::Child("EngineSound", &root, {0.0f, 1.4f, 1.5f});
    auto* src = engine->AddComponent<eng::AudioSource>();
    src->SetClip(SoundBank::Load("Sounds/EngineLoop"));
    src->SetLoop(true);
    src->SetSpatialBlend(1.0f);
    src->SetMinDistance(4.0f);
    src->SetMaxDistance(120.0f);
    src->SetPlayOnAwake(playOnAwake);
    return src;
}

void TruckBuilder::AddWheelEffects(GameObject& wheel) {
    wheel.AddComponent<game::Wheels>();
    auto* skid = wheel.AddComponent<eng::AudioSource>();
    skid->SetSpatialBlend(1.0f);
    skid->SetLoop(true);
    // Volume zero and no play on awake keep a new wheel silent until other code starts the source
    // and raises the volume.
    skid->SetVolume(0.0f);
    skid->SetMinDistance(3.0f);
    skid->SetMaxDistance(80.0f);
    skid->SetPlayOnAwake(false);
}

// With the values in the header this is 0.5 * (1 - 0.5) = 0.25: the collider hangs that far above
// the wheel centre, so that a wheel resting at its target in the travel sits where the model draws
// it.
float TruckBuilder::WheelAttachOffset() { return kSuspensionDistance * (1.0f - kSuspensionTarget); }

GameObject* TruckBuilder::Build(const TruckModel& m, const TruckOptions& o) {
    GameObject* root = GameObject::Create(o.name);
    root->SetTag(o.tag);
    Transform* r = &root->transform();

    GameObject* body = SceneKit::Child("Body", r, {});
    GameObject* bodyMesh = SceneKit::Drawn("BodyMesh", &body->transform(), m.body, {o.paint, o.decal});
    bodyMesh->SetTag("mycar");
    SceneKit::Drawn("Chassis", &body->transform(), m.chassis, {ContentMaterials::World()});
    GameObject* brakeLights =
        SceneKit::Drawn("BrakeLights", &body->transform(), m.brakeLights, {ContentMaterials::BrakeLight()}, false);
    GameObject* reverseLights =
        SceneKit::Drawn("ReverseLights", &body->transform(), m.reverseLights, {ContentMaterials::Lamp()}, false);
    SceneKit::Child("AfterBurner", &body->transform(), m.afterBurner, Quaternion::LookRotation(Vector3::back()));
    RearViewMirror::Build(m, &body->transform());

    GameObject* wheels = SceneKit::Child(o.wheelHolder, r, {});
    // Baked once and passed to all four tyres.
    auto wheelMesh = MeshBaker::ToMesh(m.wheel, "Tyre");
    const char* wheelNames[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    for (int i = 0; i < 4; ++i) {
        GameObject* w = SceneKit::Child(wheelNames[i], &wheels->transform(), m.wheelCentres[i]);
        // Left wheels turn their outer face to the left.
        Quaternion facing = m.wheelCentres[i].x < 0.0f ? Quaternion::Euler(0.0f, 180.0f, 0.0f) : Quaternion::identity();
        GameObject* tyre = SceneKit::Drawn("Tyre", &w->transform(), wheelMesh, {o.tyre, o.rim, o.rim});
        // The half turn goes on the tyre child, so the wheel object that CarDrive later receives
        // as its model keeps its own rotation free of it.
        tyre->transform().SetLocalRotation(facing);
    }

    SceneKit::Child("ProbPosition", r, m.propMount);
    SceneKit::Child("CenterOfMass", r, m.centreOfMass);
    GameObject* cams = SceneKit::Child("CameraPositions", r, {});
    SceneKit::Child("Chase", &cams->transform(), m.chaseCamera, Quaternion::Euler(12.0f, 0.0f, 0.0f));
    SceneKit::Child("Hood", &cams->transform(), m.hoodCamera);
    SceneKit::Child("Bumper", &cams->transform(), m.bumperCamera);

    if (o.physics) {
        auto* rb = root->AddComponent<eng::Rigidbody>();
        rb->SetMass(o.mass);
        rb->SetCenterOfMass(m.centreOfMass);
        rb->SetAngularDrag(0.3f);
        auto* chassis = body->AddComponent<eng::BoxCollider>();
        chassis->SetCenter(m.bodyBoxCentre);
        chassis->SetSize(m.bodyBoxSize);
        auto* cab = bodyMesh->AddComponent<eng::BoxCollider>();
        cab->SetCenter(m.cabBoxCentre);
        cab->SetSize(m.cabBoxSize);
        GameObject* holder = SceneKit::Child("WheelColliders", r, {});
        // A quarter of the mass per wheel, 450 for the default 1800. Spring and damper both scale
        // with it, here 21150 and 4050, so a heavier truck rides at the same frequency: sqrt(47) /
        // (2 pi) is about 1.09 Hz.
        float sprung = o.mass * 0.25f;
        auto* drive = root->AddComponent<game::CarDrive>();
        for (int i = 0; i < 4; ++i) {
            GameObject* w = SceneKit::Child("Wheel" + std::to_string(i + 1) + "t", &holder->transform(),
                                  m.wheelCentres[i] + Vector3{0.0f, WheelAttachOffset(), 0.0f});
            auto* wc = w->AddComponent<eng::WheelCollider>();
            wc->SetRadius(m.style.wheelRadius);
            wc->SetMass(60.0f);
            wc->SetSuspensionDistance(kSuspensionDistance);
            // Long soft travel, about 1.1 Hz on its springs, damped well short of bouncing.
            wc->SetSuspensionSpring({sprung * 47.0f, sprung * 9.0f, kSuspensionTarget});
            wc->SetForceAppPointDistance(WheelAttachOffset() + m.style.wheelRadius * 0.1f);
            // Big soft tyres: grip holds on past the peak, so a slide is easy to catch.
            wc->SetForwardFriction({0.3f, 1.0f, 0.8f, 0.85f, 1.0f});
            wc->SetSidewaysFriction({0.25f, 1.0f, 0.6f, 0.9f, 1.0f});
            AddWheelEffects(*w);
            game::CarWheel wheel;
            wheel.collider = wc;
            // Found by position, so the holder's children must stay in the order of wheelNames. An
            // object put in before them would pair each collider with the wrong wheel.
            wheel.model = wheels->transform().GetChild(i);
            // Indices 0 and 1 are the front wheels, which steer; 2 and 3 are the rear ones, which
            // the handbrake holds.
            wheel.steered = i < 2;
            wheel.handbraked = i >= 2;
            drive->wheels.push_back(wheel);
        }
        auto* brake = brakeLights->AddComponent<game::VehicleLight>();
        brake->lightType = game::VehicleLight::LightType::Brake;
        auto* reverse = reverseLights->AddComponent<game::VehicleLight>();
        reverse->lightType = game::VehicleLight::LightType::Reverse;
        // Only the reverse lamp sets its emission colours here; the brake lamp keeps the defaults
        // of VehicleLight.
        reverse->onEmission = eng::Color{1.3f, 1.25f, 1.1f, 1.0f};
        reverse->offEmission = eng::Color{0.04f, 0.04f, 0.04f, 1.0f};
        drive->lights = {brake, reverse};
        root->AddComponent<game::CarDamage>();
        drive->engineSound = AddEngineSound(*r, false);
    }
    return root;
}

}  // namespace content
