/*
 * Rebuilds the pose from scratch each update: saved local rotations go back first, then listeners
 * write goals, then the head and limbs are solved from those goals. Goals and limbs share one
 * index, so entry i of one always belongs to entry i of the other.
 */
#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/anim/AnimatorIKListener.h"
#include "engine/anim/TwoBoneIK.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace eng {

namespace {

// Walks depth first, listing a parent before its children; the starting transform itself is left
// out, so the animator's own rotation is not reset.
void CollectBones(Transform& t, std::vector<std::pair<Ref<Transform>, Quaternion>>& out) {
    for (Transform* child : t.children()) {
        out.emplace_back(child, child->localRotation());
        CollectBones(*child, out);
    }
}

}  // namespace

void Animator::Awake() {
    CaptureRestPose();
}

void Animator::Update() {
    Evaluate();
}

// Bones added later are not restored until this runs again.
void Animator::CaptureRestPose() {
    rest_.clear();
    CollectBones(transform(), rest_);
}

void Animator::Evaluate() {
    // Only rotations are restored, and a bone that no longer exists is skipped.
    for (const auto& [bone, rotation] : rest_)
        if (Transform* t = bone.get()) t->SetLocalRotation(rotation);

    listeners_.clear();
    gameObject().GetComponents(listeners_);
    for (AnimatorIKListener* l : listeners_) l->OnAnimatorIK(*this);

    LookAt();
    for (size_t i = 0; i < limbs.size(); ++i) {
        const Limb& limb = limbs[i];
        const Goal& goal = goals_[i];
        Transform *upper = limb.upper.get(), *lower = limb.lower.get(), *end = limb.end.get();
        if (!upper || !lower || !end) continue;
        if (goal.positionWeight > 0.0f) {
            // The pole becomes a point beside the middle joint's present position, so it follows
            // the limb as the body moves and turns.
            const Vector3 pole = lower->position() + transform().TransformDirection(limb.pole);
            TwoBoneIK::Apply(*upper, *lower, *end, goal.position, pole, goal.positionWeight);
        }
        // This comes after the position solve because turning the upper and lower bones carries
        // the end bone along. It also runs when the position weight is 0.
        TwoBoneIK::ApplyRotation(*end, goal.rotation, goal.rotationWeight);
    }
}

void Animator::LookAt() {
    Transform* h = head.get();
    if (!h || lookWeight_ <= 0.0f) return;
    const Vector3 to = lookAt_ - h->position();
    // A target on the head itself gives no direction to face, so the head stays as posed.
    if (to.magnitude() < 1e-5f) return;
    const Quaternion facing = Quaternion::LookRotation(to, transform().up());
    h->SetRotation(Quaternion::Slerp(h->rotation(), facing, lookWeight_));
}

void Animator::SetIKPosition(AvatarIKGoal goal, const Vector3& position) {
    goals_[Index(goal)].position = position;
}

void Animator::SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation) {
    goals_[Index(goal)].rotation = rotation;
}

void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
    goals_[Index(goal)].positionWeight = std::clamp(weight, 0.0f, 1.0f);
}

void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
    goals_[Index(goal)].rotationWeight = std::clamp(weight, 0.0f, 1.0f);
}

void Animator::SetLookAtWeight(float weight) {
    lookWeight_ = std::clamp(weight, 0.0f, 1.0f);
}

}  // namespace eng
