#include "content/trucks/MotorbikeBuilder.h"

#include <vector>

#include "content/kit/ContentMaterials.h"
#include "content/kit/MeshBaker.h"
#include "content/kit/SceneKit.h"
#include "content/sounds/SoundBank.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace content {

using eng::GameObject;
using eng::Quaternion;
using eng::Transform;
using eng::Vector3;

namespace {
GameObject* Child(const std::string& name, Transform* parent, Vector3 local) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform().SetLocalPosition(local);
    return go;
}
}  // namespace

GameObject* MotorbikeBuilder::Build(const MotorbikeModel& m, const std::string& name,
                                    std::shared_ptr<eng::Material> paint, bool physics) {
    auto world = ContentMaterials::World();
    GameObject* root = GameObject::Create(name);
    Transform* r = &root->transform();
    GameObject* chassis = SceneKit::Drawn("Chassis", r, m.chassis, {world});
    Transform* c = &chassis->transform();
    SceneKit::Drawn("BrakeLights", c, m.brakeLight, {ContentMaterials::BrakeLight()}, false);
    GameObject* nitro = Child("Nitro", c, m.nitro);
    nitro->transform().SetLocalRotation(Quaternion::LookRotation(Vector3::back()));
    Child("LeftPeg", c, m.leftPeg);
    Child("RightPeg", c, m.rightPeg);
    Child("DriverLookTarget", c, m.lookTarget);

    GameObject* bars = SceneKit::Drawn("Handlebars", c, m.handlebars, {paint ? paint : world});
    bars->transform().SetLocalPosition(m.handlebarPivot);
    Child("LeftHandTarget", &bars->transform(), m.leftGrip - m.handlebarPivot);
    Child("RightHandTarget", &bars->transform(), m.rightGrip - m.handlebarPivot);

    // The rider's bones in order; each parent comes before its children.
    GameObject* rider = Child("Rider", c, {});
    std::vector<GameObject*> bones;
    for (const RiderBone& b : m.rider) {
        Transform* parent = b.parent < 0 ? &rider->transform() : &bones[static_cast<size_t>(b.parent)]->transform();
        GameObject* bone = SceneKit::Drawn(b.name, parent, b.mesh, {world});
        bone->transform().SetLocalPosition(b.localPosition);
        bones.push_back(bone);
    }

    auto wheel = MeshBaker::ToMesh(m.wheel, "BikeWheel");
    auto tyre = ContentMaterials::Tyre(0), rim = ContentMaterials::Named("RimMaterials/Black");
    GameObject* front = Child("FrontWheel", r, m.frontWheel);
    SceneKit::Drawn("Tyre", &front->transform(), wheel, {tyre, rim, rim});
    GameObject* rear = Child("RearWheel", r, m.rearWheel);
    SceneKit::Drawn("Tyre", &rear->transform(), wheel, {tyre, rim, rim});
    Child("SeatPosition", r, m.seat);
    Child("CenterOfMass", r, m.centreOfMass);

    if (physics) {
        auto* rb = root->AddComponent<eng::Rigidbody>();
        rb->SetMass(220.0f);
        rb->SetCenterOfMass(m.centreOfMass);
        auto* box = chassis->AddComponent<eng::BoxCollider>();
        box->SetCenter({0.0f, 0.75f, 0.0f});
        box->SetSize({0.4f, 0.5f, 1.3f});
        GameObject* holder = Child("WheelColliders", r, {});
        for (auto [n, at] : {std::pair{"Front", m.frontWheel}, std::pair{"Rear", m.rearWheel}}) {
            GameObject* w = Child(n, &holder->transform(), at + Vector3{0.0f, 0.15f, 0.0f});
            auto* wc = w->AddComponent<eng::WheelCollider>();
            wc->SetRadius(m.frontWheel.y);
            wc->SetMass(150.0f);
            wc->SetSuspensionDistance(0.3f);
            wc->SetSuspensionSpring({60000.0f, 4500.0f, 0.5f});
        }
        auto* src = Child("EngineSound", r, {0.0f, 0.5f, 0.0f})->AddComponent<eng::AudioSource>();
        src->SetClip(SoundBank::Load("Sounds/EngineLoop"));
        src->SetLoop(true);
        src->SetSpatialBlend(1.0f);
        src->SetMinDistance(3.0f);
        src->SetPlayOnAwake(false);
    }
    return root;
}

}  // namespace content
