/*
 * Checks the two-bone solver on bare points first, then through an Animator on a small hierarchy.
 * The point tests share one resting arm, kRoot, kMid and kEnd, and look at the joints that Solve
 * returns. The animator tests build the same arm from transforms: during a frame GoalSetter hands
 * the animator a target and a weight in OnAnimatorIK, and after the frame the test reads where the
 * hand and elbow ended up.
 */
#include "engine/anim/TwoBoneIK.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorIKListener.h"
#include "engine/core/GameObject.h"
#include "tests/support/EngineTest.h"

namespace {

using eng::TwoBoneIK;
using eng::Vector3;

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// An arm along +x from the origin: upper bone 1 m, lower bone 0.8 m, bent a little upwards.
const Vector3 kRoot{0, 0, 0}, kMid{1.0f, 0.1f, 0}, kEnd{1.8f, 0, 0};
// Measured rather than typed, because the 0.1 bend makes both bones slightly longer than 1 and
// 0.8: sqrt(1.01) is about 1.005 and sqrt(0.65) about 0.806. The hand can therefore be anywhere
// from about 0.199 (the difference) to 1.811 (the sum) from the root.
const float kUpper = Vector3::Distance(kRoot, kMid), kLower = Vector3::Distance(kMid, kEnd);

TEST(TwoBoneIK, ReachableTargetsAreMetExactlyWithTheBonesKept) {
    // The distances from the root are about 1.33, 0.54, 1.5, 1.810 and 0.209, all within the 0.199
    // to 1.811 the arm can span. A new target has to stay in that range or reached will not hold.
    const Vector3 targets[] = {
        {1.2f, 0.5f, 0.3f},                  // ahead and up
        {0.3f, -0.4f, 0.2f},                 // folded close to the root
        {0.0f, 0.0f, -1.5f},                 // behind
        {kUpper + kLower - 0.001f, 0, 0},    // just inside full stretch
        {0.0f, kUpper - kLower + 0.01f, 0},  // just clear of the tightest fold
    };
    for (const Vector3& t : targets) {
        const TwoBoneIK::Result r = TwoBoneIK::Solve(kRoot, kMid, kEnd, t, {0, 0, 5});
        EXPECT_TRUE(r.reached) << t.x << "," << t.y << "," << t.z;
        EXPECT_LT(Vector3::Distance(r.end, t), 1e-4f) << t.x << "," << t.y << "," << t.z;
        EXPECT_NEAR(Vector3::Distance(kRoot, r.mid), kUpper, 1e-4f);
        EXPECT_NEAR(Vector3::Distance(r.mid, r.end), kLower, 1e-4f);
    }
}

TEST(TwoBoneIK, OutOfReachTargetsGetTheLimbPointedAtThemWithoutNaN) {
    struct Case {
        Vector3 target, pole;
        const char* what;
    };
    // The awkward inputs are those that leave a direction undefined: a pole on the target's line
    // or on the root gives no side to bend to, and a target on the root gives no line to aim
    // along. The last two targets are also nearer than the tightest fold of about 0.199.
    const Case cases[] = {
        {{10, 0, 0}, {0, 1, 0}, "straight ahead, far"},
        {{0, -50, 3}, {0, 0, 1}, "far below"},
        {{2, 2, 2}, {2, 2, 2}, "pole on the target's line"},
        {{0, 0, 0}, {0, 1, 0}, "on the root itself"},
        {{1e-8f, 0, 0}, {0, 0, 0}, "next to the root, pole on the root"},
    };
    for (const Case& c : cases) {
        const TwoBoneIK::Result r = TwoBoneIK::Solve(kRoot, kMid, kEnd, c.target, c.pole);
        ASSERT_TRUE(Finite(r.mid) && Finite(r.end)) << c.what;
        EXPECT_NEAR(Vector3::Distance(kRoot, r.mid), kUpper, 1e-4f) << c.what;
        EXPECT_NEAR(Vector3::Distance(r.mid, r.end), kLower, 1e-4f) << c.what;
        const Vector3 toTarget = c.target - kRoot;
        // Only the first three cases get in here, at distances 10, about 50.1 and about 3.46. The
        // two near the root are held to finite joints and unchanged bone lengths, nothing more.
        if (toTarget.magnitude() > kUpper + kLower) {
            EXPECT_FALSE(r.reached) << c.what;
            EXPECT_NEAR(Vector3::Distance(kRoot, r.end), kUpper + kLower, 1e-3f)
                << c.what << ": stretched out";
            // A dot product of 0.9999 allows the limb to be about 0.8 degrees off the target's
            // direction.
            EXPECT_GT(Vector3::Dot((r.end - kRoot).normalized(), toTarget.normalized()), 0.9999f) << c.what;
        }
    }
}

TEST(TwoBoneIK, TheMiddleJointBendsTowardsThePole) {
    const Vector3 target{1.0f, 0.0f, 0.0f};  // well inside reach, so the limb must bend
    const Vector3 poles[] = {{0.5f, 3, 0}, {0.5f, -3, 0}, {0.5f, 0, 3}, {0.5f, 0, -3}, {0.5f, 1, 1}};
    for (const Vector3& pole : poles) {
        const TwoBoneIK::Result r = TwoBoneIK::Solve(kRoot, kMid, kEnd, target, pole);
        // The target lies on the x axis, so dropping x leaves just the part of the elbow's offset
        // that can swing around the line from root to target. The pole is flattened the same way,
        // so its x of 0.5 plays no part. A dot product above 0.999 means the two agree within
        // about 2.6 degrees.
        const Vector3 bend = Vector3::ProjectOnPlane(r.mid - kRoot, Vector3::right()).normalized();
        const Vector3 want = Vector3::ProjectOnPlane(pole - kRoot, Vector3::right()).normalized();
        EXPECT_GT(Vector3::Dot(bend, want), 0.999f) << pole.y << "," << pole.z;
        EXPECT_LT(Vector3::Distance(r.end, target), 1e-4f);
    }
}

// A chain of three bones in a small hierarchy, posed by an animator with one goal.
class AnimatorChain : public test::EngineTest {};

// Gives the animator a right-hand goal at each IK callback. A test may change target and weight
// between frames, and the next callback picks them up; calls counts the callbacks.
class GoalSetter : public eng::Behaviour, public eng::AnimatorIKListener {
public:
    Vector3 target;
    float weight = 1.0f;
    int calls = 0;
    void OnAnimatorIK(eng::Animator& a) override {
        ++calls;
        a.SetIKPosition(eng::AvatarIKGoal::RightHand, target);
        a.SetIKPositionWeight(eng::AvatarIKGoal::RightHand, weight);
    }
};

struct Arm {
    eng::Animator* animator;
    GoalSetter* goals;
    eng::Transform *upper, *lower, *hand;
};

Arm BuildArm() {
    eng::GameObject* rig = eng::GameObject::Create("Rig");
    eng::GameObject* upper = eng::GameObject::Create("Upper", &rig->transform());
    eng::GameObject* lower = eng::GameObject::Create("Lower", &upper->transform());
    lower->transform().SetLocalPosition(kMid);
    eng::GameObject* hand = eng::GameObject::Create("Hand", &lower->transform());
    // Positions are local to the parent, so the hand's offset is (0.8, -0.1, 0), which puts it at
    // kEnd while nothing is rotated.
    hand->transform().SetLocalPosition(kEnd - kMid);
    auto* animator = rig->AddComponent<eng::Animator>();
    // The joints go in from root to tip, followed by the pole, which is above the shoulder and
    // makes the elbow bend upwards.
    animator->limbs[static_cast<size_t>(eng::AvatarIKGoal::RightHand)] = {
        &upper->transform(), &lower->transform(), &hand->transform(), {0, 1, 0}};
    return {animator, rig->AddComponent<GoalSetter>(), &upper->transform(), &lower->transform(),
            &hand->transform()};
}

TEST_F(AnimatorChain, PutsTheHandOnItsGoalEveryFrameFromTheRestPose) {
    Arm arm;
    LoadScene([&](eng::Scene&) { arm = BuildArm(); });
    // The third goal repeats the first with a different pose in between. A solve that started from
    // the previous frame's pose instead of the rest pose could put the hand in the right place and
    // still leave the upper bone turned differently.
    const Vector3 goals[] = {{1.0f, 0.6f, 0.2f}, {0.4f, -0.5f, 0.9f}, {1.0f, 0.6f, 0.2f}};
    eng::Quaternion first;
    for (size_t i = 0; i < std::size(goals); ++i) {
        arm.goals->target = goals[i];
        RunFrames(1);
        EXPECT_LT(Vector3::Distance(arm.hand->position(), goals[i]), 1e-3f) << "goal " << i;
        EXPECT_GT(Vector3::Dot(arm.lower->position() - arm.upper->position(), Vector3::up()), 0.0f)
            << "the elbow bends up, towards its pole";
        if (i == 0) first = arm.upper->localRotation();
    }
    // The same goal again gives the same pose: nothing carries over from the frames between.
    EXPECT_LT(eng::Quaternion::Angle(first, arm.upper->localRotation()), 0.01f);
    EXPECT_EQ(arm.goals->calls, 3);
}

TEST_F(AnimatorChain, WeightZeroLeavesTheRestPoseAndHalfGoesHalfway) {
    Arm arm;
    LoadScene([&](eng::Scene&) { arm = BuildArm(); });
    const Vector3 goal{0.9f, 0.9f, 0.0f};
    arm.goals->target = goal;
    arm.goals->weight = 0.0f;
    RunFrames(1);
    EXPECT_LT(Vector3::Distance(arm.hand->position(), kEnd), 1e-4f);
    arm.goals->weight = 0.5f;
    RunFrames(1);
    // Halfway from kEnd to the goal is (1.35, 0.45, 0), about 1.42 from the shoulder and so within
    // reach, which is why the hand can be compared with the blended point itself.
    EXPECT_LT(Vector3::Distance(arm.hand->position(), Vector3::Lerp(kEnd, goal, 0.5f)), 1e-3f);
}

}  // namespace
