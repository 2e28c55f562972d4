#pragma once
#include <array>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace eng {

class Transform;
class AnimatorIKListener;

enum class AvatarIKGoal { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };

// Poses a skeleton of Transforms (the bones are the animator's descendants) once a frame, after
// every behaviour's frame hook:
//   1. every bone goes back to the rest pose taken when the animator was created (or by
//      CaptureRestPose), so goals never accumulate;
//   2. the AnimatorIKListener behaviours on this object set goals and weights;
//   3. the head turns to the look-at point, then each limb with a goal is solved with TwoBoneIK,
//      bending towards its pole, and its end bone takes the goal rotation.
// Goals and weights hold until changed; a weight of 0 (the default) leaves that part as posed.
// Behaviours' late hooks run after this, so they see the finished pose.
class Animator : public Behaviour {
public:
    static constexpr int executionOrder = 1000;  // after the behaviours that move the goals

    // One limb: upper bone, lower bone and end bone (hand or foot); pole is the way the middle
    // joint bends, a direction in the animator's own axes (elbows out and back, knees forwards).
    struct Limb {
        Ref<Transform> upper, lower, end;
        Vector3 pole;
    };
    std::array<Limb, 4> limbs;  // indexed by AvatarIKGoal
    Ref<Transform> head;        // turns its forward axis to the look-at point

    void Awake() override;
    void Update() override;

    void CaptureRestPose();
    // Restores the rest pose, runs the listeners and solves; Update does this every frame.
    void Evaluate();

    void SetIKPosition(AvatarIKGoal goal, const Vector3& position);
    void SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation);
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);  // clamped to 0..1
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    float GetIKPositionWeight(AvatarIKGoal goal) const { return goals_[Index(goal)].positionWeight; }
    float GetIKRotationWeight(AvatarIKGoal goal) const { return goals_[Index(goal)].rotationWeight; }
    void SetLookAtPosition(const Vector3& position) { lookAt_ = position; }
    void SetLookAtWeight(float weight);
    float lookAtWeight() const { return lookWeight_; }
    // The end bone of a goal's limb (the hand or foot), null when not set.
    Transform* GetBoneTransform(AvatarIKGoal goal) const { return limbs[Index(goal)].end.get(); }

private:
    struct Goal {
        Vector3 position;
        Quaternion rotation = Quaternion::identity();
        float positionWeight = 0.0f, rotationWeight = 0.0f;
    };
    static size_t Index(AvatarIKGoal goal) { return static_cast<size_t>(goal); }
    void LookAt();

    std::array<Goal, 4> goals_{};
    Vector3 lookAt_;
    float lookWeight_ = 0.0f;
    std::vector<std::pair<Ref<Transform>, Quaternion>> rest_;
    std::vector<AnimatorIKListener*> listeners_;  // reused every evaluation
};

}  // namespace eng
