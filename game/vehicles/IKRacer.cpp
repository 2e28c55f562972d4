/*
 * Drives a rider's body from the vehicle's steering and a set of target transforms. Awake looks up
 * the animator and the controllers once. Update then pins the rider to the seat, reads the
 * steering and slides the look target sideways, and OnAnimatorIK aims the head at that target and
 * the limbs at theirs. Fingers take a separate path: LateUpdate copies their rotations from posed
 * reference hands, which the limb goals do not cover.
 */
#include "game/vehicles/IKRacer.h"

#include <algorithm>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "game/vehicles/CarDrive.h"
#include "game/vehicles/LightDrive.h"
#include "game/vehicles/Motorbike_Controller.h"

namespace game {

using eng::AvatarIKGoal;

namespace {

// Collects descendants depth first, parent before child. CopyFingers pairs bones by their place in
// this order, so both hands need the same hierarchy for the fingers to match.
void Below(const eng::Transform& t, std::vector<eng::Transform*>& out) {
    for (eng::Transform* child : t.children()) {
        out.push_back(child);
        Below(*child, out);
    }
}

}  // namespace

void IKRacer::Awake() {
    animator = GetComponent<eng::Animator>();
    const eng::GameObject& root = transform().root().gameObject();
    lightDrive = root.GetComponent<LightDrive>();
    motorbike = root.GetComponent<Motorbike_Controller>();
    carDrive = root.GetComponent<CarDrive>();
    // The resting x is kept because Update moves the target itself; offsets taken from the current
    // position would add up frame after frame.
    if (const eng::Transform* look = driverLookTarget.get()) initialDriverLookX = look->localPosition().x;
}

void IKRacer::Update() {
    transform().SetLocalPosition(seatPosition);
    // The first controller found wins, in the order car, motorbike, light drive. With none of
    // them, steer keeps its last value.
    if (const CarDrive* car = carDrive.get())
        steer = car->steer;
    else if (const Motorbike_Controller* bike = motorbike.get())
        steer = bike->steerInput;
    else if (const LightDrive* light = lightDrive.get())
        steer = light->steer;
    if (eng::Transform* look = driverLookTarget.get()) {
        eng::Vector3 p = look->localPosition();
        // Covers a share of the remaining gap each frame: at 60 frames a second that is 3/60, or
        // 5%. The clamp keeps a frame longer than a third of a second from overshooting.
        p.x = eng::Mathf::Lerp(p.x, initialDriverLookX + steer,
                               eng::Mathf::Clamp01(3.0f * eng::Time::deltaTime()));
        look->SetLocalPosition(p);
    }
}

void IKRacer::LateUpdate() {
    const eng::Animator* a = animator.get();
    const eng::Transform* leftRef = leftHandRef.get();
    const eng::Transform* rightRef = rightHandRef.get();
    // Both references are required, so setting just one leaves both hands as animated.
    if (!a || !leftRef || !rightRef) return;
    if (eng::Transform* left = a->GetBoneTransform(AvatarIKGoal::LeftHand)) CopyFingers(*left, *leftRef);
    if (eng::Transform* right = a->GetBoneTransform(AvatarIKGoal::RightHand)) CopyFingers(*right, *rightRef);
}

void IKRacer::CopyFingers(eng::Transform& hand, const eng::Transform& reference) {
    // Kept between calls so a frame's copy allocates nothing; the rider is posed on the main thread.
    static std::vector<eng::Transform*> bones, refs;
    bones.clear();
    refs.clear();
    Below(hand, bones);
    Below(reference, refs);
    const size_t n = std::min(bones.size(), refs.size());
    for (size_t i = 0; i < n; ++i) bones[i]->SetLocalRotation(refs[i]->localRotation());
}

void IKRacer::OnAnimatorIK(eng::Animator& a) {
    const AvatarIKGoal goals[] = {AvatarIKGoal::LeftHand, AvatarIKGoal::RightHand, AvatarIKGoal::LeftFoot,
                                  AvatarIKGoal::RightFoot};
    // Zero weights on the four goals and the look release the rider to the plain animation.
    if (!enableIK) {
        for (AvatarIKGoal g : goals) {
            a.SetIKPositionWeight(g, 0.0f);
            a.SetIKRotationWeight(g, 0.0f);
        }
        a.SetLookAtWeight(0.0f);
        return;
    }
    if (const eng::Transform* look = driverLookTarget.get()) {
        a.SetLookAtWeight(1.0f);
        a.SetLookAtPosition(look->position());
    }
    auto reach = [&](AvatarIKGoal goal, const eng::Transform& target) {
        a.SetIKPositionWeight(goal, 1.0f);
        a.SetIKRotationWeight(goal, 1.0f);
        a.SetIKPosition(goal, target.position());
        a.SetIKRotation(goal, target.rotation());
    };
    const eng::Transform *lh = leftHandTarget.get(), *rh = rightHandTarget.get();
    // Hands go in pairs, as do the feet below: if one target is missing, neither limb of that pair
    // is given a goal in this pass.
    if (lh && rh) {
        reach(AvatarIKGoal::LeftHand, *lh);
        reach(AvatarIKGoal::RightHand, *rh);
    }
    const eng::Transform *lf = leftFootTarget.get(), *rf = rightFootTarget.get();
    if (lf && rf) {
        reach(AvatarIKGoal::LeftFoot, *lf);
        reach(AvatarIKGoal::RightFoot, *rf);
    }
}

}  // namespace game
