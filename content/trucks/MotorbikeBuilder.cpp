/*
 * Builds a bike and its rider as a tree of named objects and, when physics is wanted, adds the
 * parts that make it drive. Build creates the drawn parts, mounts and bones, then the body, wheel
 * colliders and engine sound, and calls Drive last. Drive finds those objects again by path and
 * wires them to the controller, the animator and the rider's inverse kinematics. The path strings
 * therefore tie the two functions together, and so do the bone names in the model, which Skeleton
 * looks up.
 */
#include "content/trucks/MotorbikeBuilder.h"

#include <vector>

#include "content/kit/ContentMaterials.h"
#include "content/kit/MeshBaker.h"
#include "content/kit/SceneKit.h"
#include "content/sounds/SoundBank.h"
#include "content/trucks/TruckBuilder.h"
#include "engine/audio/AudioSource.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "game/vehicles/IKBoneViewer.h"
#include "game/vehicles/IKRacer.h"
#include "game/vehicles/Motorbike_Controller.h"

namespace content {

using eng::GameObject;
using eng::Quaternion;
using eng::Transform;
using eng::Vector3;

namespace {

// Makes a looping, fully positional source on a new child. It stays silent until something plays
// it, and the child's name matters because Drive finds "EngineSound" by it.
eng::AudioSource* Sound(const std::string& name, Transform* parent, const char* clip) {
    auto* src = SceneKit::Child(name, parent, {0.0f, 0.5f, 0.0f})->AddComponent<eng::AudioSource>();
    src->SetClip(SoundBank::Load(clip));
    src->SetLoop(true);
    src->SetSpatialBlend(1.0f);
    src->SetMinDistance(3.0f);
    src->SetPlayOnAwake(false);
    return src;
}

// The rider's skeleton for the animator: each limb's bones and which way its middle joint bends.
void Skeleton(GameObject& rider, const std::string& side, eng::AvatarIKGoal arm, eng::AvatarIKGoal leg,
              float outwards) {
    // The animator must already be on the rider, so Drive adds it before calling this.
    auto* animator = rider.GetComponent<eng::Animator>();
    Transform& r = rider.transform();
    auto limb = [&](eng::AvatarIKGoal goal, const std::string& upper, const std::string& lower,
                    const std::string& end, Vector3 pole) {
        // The goal's enum value is the index of the limb in the animator's array.
        eng::Animator::Limb& l = animator->limbs[static_cast<size_t>(goal)];
        // Each path extends the one before, ending for the left arm in
        // "Hips/Spine/LeftUpperArm/LeftLowerArm/LeftHand". The model's bone names and parents have
        // to match this chain.
        l.upper = r.Find(upper);
        l.lower = r.Find(upper + "/" + lower);
        l.end = r.Find(upper + "/" + lower + "/" + end);
        l.pole = pole;
    };
    // Elbows out and back, knees forwards and a little out.
    limb(arm, "Hips/Spine/" + side + "UpperArm", side + "LowerArm", side + "Hand", {outwards * 0.6f, -0.4f, -0.7f});
    // The sign of outwards mirrors the pole: the left knee bends towards x = -0.3, the right one
    // towards 0.3.
    limb(leg, "Hips/" + side + "UpperLeg", side + "LowerLeg", side + "Foot", {outwards * 0.3f, 0.3f, 1.0f});
}

// Rides the bike: the controller on the root, the rider posed by the animator onto grips and pegs.
void Drive(GameObject& root, GameObject& rider, const MotorbikeModel& m) {
    // These paths repeat names given in Build, and several results are dereferenced straight away,
    // so renaming or moving a child means changing both places.
    Transform& r = root.transform();
    auto* bike = root.AddComponent<game::Motorbike_Controller>();
    bike->frontWheelTransform = r.Find("FrontWheel");
    bike->rearWheelTransform = r.Find("RearWheel");
    bike->frontWheelCollider = r.Find("WheelColliders/Front")->gameObject().GetComponent<eng::WheelCollider>();
    bike->rearWheelCollider = r.Find("WheelColliders/Rear")->gameObject().GetComponent<eng::WheelCollider>();
    bike->centerOfMass = m.centreOfMass;
    bike->chassis = r.Find("Chassis");
    bike->handlebars = r.Find("Chassis/Handlebars");
    bike->brakelightGroup = &r.Find("Chassis/BrakeLights")->gameObject();
    bike->nitroGroup = &r.Find("Chassis/Nitro")->gameObject();
    bike->slipstreamRayHeight = 0.8f;
    bike->engineAudioSource = r.Find("EngineSound")->gameObject().GetComponent<eng::AudioSource>();
    bike->nitroAudioSource = Sound("NitroSound", &r, "Sounds/SpeedTrap");
    // A clip that fails to load is skipped, so the list can be shorter than three but holds no
    // null.
    for (const char* crash : {"Sounds/Crash1", "Sounds/Crash2", "Sounds/Crash3"})
        if (auto clip = SoundBank::Load(crash)) bike->crashSounds.push_back(clip);
    // Needs EffectTemplates::Register to have run; without the template the nitro group simply has
    // no flame.
    if (const GameObject* flame = eng::Resources::Load("NosEffects/Blue"))
        eng::Instantiate(*flame, &r.Find("Chassis/Nitro")->transform());

    // The bones exist before the animator takes its rest pose.
    rider.AddComponent<eng::Animator>();
    Skeleton(rider, "Left", eng::AvatarIKGoal::LeftHand, eng::AvatarIKGoal::LeftFoot, -1.0f);
    Skeleton(rider, "Right", eng::AvatarIKGoal::RightHand, eng::AvatarIKGoal::RightFoot, 1.0f);
    rider.GetComponent<eng::Animator>()->head = rider.transform().Find("Hips/Spine/Head");
    auto* ik = rider.AddComponent<game::IKRacer>();
    // The hand targets hang from the handlebars, so the hands follow the steering, while the pegs
    // and the look target move with the chassis.
    ik->leftHandTarget = r.Find("Chassis/Handlebars/LeftHandTarget");
    ik->rightHandTarget = r.Find("Chassis/Handlebars/RightHandTarget");
    ik->leftFootTarget = r.Find("Chassis/LeftPeg");
    ik->rightFootTarget = r.Find("Chassis/RightPeg");
    ik->driverLookTarget = r.Find("Chassis/DriverLookTarget");
    ik->seatPosition = rider.transform().localPosition();  // the model seats the hips itself
    auto* viewer = rider.AddComponent<game::IKBoneViewer>();
    viewer->rootNode = rider.transform().Find("Hips");
}
}  // namespace

// With physics off the result is a bike for display: the rider keeps the model's pose, and there
// is no body, collider, sound, animator or controller. The paint may be null and colours only the
// handlebars.
GameObject* MotorbikeBuilder::Build(const MotorbikeModel& m, const std::string& name,
                                    std::shared_ptr<eng::Material> paint, bool physics) {
    auto world = ContentMaterials::World();
    GameObject* root = GameObject::Create(name);
    Transform* r = &root->transform();
    // What leans with the bike goes under the chassis; the wheels, seat and centre of mass marks
    // hang from the root and stay out of the lean.
    GameObject* chassis = SceneKit::Drawn("Chassis", r, m.chassis, {world});
    Transform* c = &chassis->transform();
    SceneKit::Drawn("BrakeLights", c, m.brakeLight, {ContentMaterials::BrakeLight()}, false);
    GameObject* nitro = SceneKit::Child("Nitro", c, m.nitro);
    // Turns the mount to face backwards, so a flame placed under it inherits that direction.
    nitro->transform().SetLocalRotation(Quaternion::LookRotation(Vector3::back()));
    SceneKit::Child("LeftPeg", c, m.leftPeg);
    SceneKit::Child("RightPeg", c, m.rightPeg);
    SceneKit::Child("DriverLookTarget", c, m.lookTarget);

    GameObject* bars = SceneKit::Drawn("Handlebars", c, m.handlebars, {paint ? paint : world});
    bars->transform().SetLocalPosition(m.handlebarPivot);
    // The model gives grips and pivot in the same space, so subtracting the pivot makes the grip
    // local to the bars. A grip at height 1.1 on a pivot at 0.9 becomes 0.2, and steering then
    // swings it about the pivot.
    SceneKit::Child("LeftHandTarget", &bars->transform(), m.leftGrip - m.handlebarPivot);
    SceneKit::Child("RightHandTarget", &bars->transform(), m.rightGrip - m.handlebarPivot);

    // The rider's bones in order; each parent comes before its children.
    GameObject* rider = SceneKit::Child("Rider", c, {});
    std::vector<GameObject*> bones;
    for (const RiderBone& b : m.rider) {
        // A negative parent means the bone hangs from the rider itself. Otherwise it is an index
        // into the bones made so far, so it must be smaller than the bone's own index.
        Transform* parent = b.parent < 0 ? &rider->transform() : &bones[static_cast<size_t>(b.parent)]->transform();
        GameObject* bone = SceneKit::Drawn(b.name, parent, b.mesh, {world});
        bone->transform().SetLocalPosition(b.localPosition);
        // Adding one object per model bone keeps bones[i] in step with m.rider[i], which the
        // parent lookup depends on.
        bones.push_back(bone);
    }

    // Both wheels share this one mesh.
    auto wheel = MeshBaker::ToMesh(m.wheel, "BikeWheel");
    auto tyre = ContentMaterials::Tyre(0), rim = ContentMaterials::Named("RimMaterials/Black");
    GameObject* front = SceneKit::Child("FrontWheel", r, m.frontWheel);
    SceneKit::Drawn("Tyre", &front->transform(), wheel, {tyre, rim, rim});
    GameObject* rear = SceneKit::Child("RearWheel", r, m.rearWheel);
    SceneKit::Drawn("Tyre", &rear->transform(), wheel, {tyre, rim, rim});
    SceneKit::Child("SeatPosition", r, m.seat);
    SceneKit::Child("CenterOfMass", r, m.centreOfMass);

    if (physics) {
        auto* rb = root->AddComponent<eng::Rigidbody>();
        rb->SetMass(220.0f);
        rb->SetCenterOfMass(m.centreOfMass);
        // The box sits on the chassis, so it leans with it. It spans heights 0.5 to 1.0 and stays
        // narrow, 0.2 to each side.
        auto* box = chassis->AddComponent<eng::BoxCollider>();
        box->SetCenter({0.0f, 0.75f, 0.0f});
        box->SetSize({0.4f, 0.5f, 1.3f});
        // The holder is a child of the root, so the wheel colliders don't tilt when the chassis
        // leans.
        GameObject* holder = SceneKit::Child("WheelColliders", r, {});
        for (auto [n, at] : {std::pair{"Front", m.frontWheel}, std::pair{"Rear", m.rearWheel}}) {
            // Raised by half the 0.3 suspension travel. With the spring's target at 0.5, the
            // resting wheel hangs 0.15 below this point, back at the height the model gives it.
            GameObject* w = SceneKit::Child(n, &holder->transform(), at + Vector3{0.0f, 0.15f, 0.0f});
            auto* wc = w->AddComponent<eng::WheelCollider>();
            // The wheels stand on y = 0, so the front hub's height is also the radius; the rear
            // collider uses the same value.
            wc->SetRadius(m.frontWheel.y);
            wc->SetMass(150.0f);
            wc->SetSuspensionDistance(0.3f);
            wc->SetSuspensionSpring({60000.0f, 4500.0f, 0.5f});
            TruckBuilder::AddWheelEffects(*w);  // the tyres feel the ground as a truck's do
        }
        // Has to exist before Drive, which looks it up and reads its audio source.
        Sound("EngineSound", r, "Sounds/EngineLoop");
        Drive(*root, *rider, m);
    }
    return root;
}

}  // namespace content
