/*
 * Checks the motorbike rider's pose: hands and feet pinned to the bike by IK, the head following
 * the steer, and finger rotations copied from a reference hand. Bike loads a scene with the
 * motorbike and lets it settle; Rider and Part then look up pieces of it by path. The tests feed
 * motor and steer inputs to the controller and compare bone positions with the targets on the
 * bike, while the finger test builds bare bone chains and calls CopyFingers directly.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "game/vehicles/IKRacer.h"
#include "game/vehicles/Motorbike_Controller.h"
#include "tests/game/vehicles/DriveFixture.h"

namespace {

using eng::Transform;
using eng::Vector3;
using game::IKRacer;
using game::Motorbike_Controller;

class IKRacerTest : public vehicletest::DriveFixture {
protected:
    // Loads a new scene on each call, so references to an earlier bike or its parts must not be
    // used afterwards.
    Motorbike_Controller& Bike() {
        Motorbike_Controller* bike = nullptr;
        LoadScene([&](eng::Scene&) {
            BuildGround();
            eng::GameObject* go = eng::Instantiate(*eng::Resources::Load("PlayerVehicles/Motorbike"),
                                                   {0.0f, 0.2f, 0.0f}, eng::Quaternion::identity());
            bike = go->GetComponent<Motorbike_Controller>();
            bike->controllable = true;
        });
        RunSeconds(0.5);
        return *bike;
    }
    // The path is followed from the bike's root and the result is dereferenced unchecked, so it
    // has to match the template's hierarchy, as do the paths given to Part.
    static IKRacer& Rider(Motorbike_Controller& bike) {
        return *bike.transform().Find("Chassis/Rider")->gameObject().GetComponent<IKRacer>();
    }
    static Transform& Part(Motorbike_Controller& bike, const char* path) {
        return *bike.transform().Find(path);
    }

    // Pairs the end bone of a limb with the point it must touch, both as paths from the bike's
    // root.
    struct Reach {
        const char* bone;
        const char* target;
    };
    // The hand targets hang under the handlebars and the pegs under the chassis, so hands have to
    // follow the bars as well as the lean.
    static constexpr Reach kLimbs[] = {
        {"Chassis/Rider/Hips/Spine/LeftUpperArm/LeftLowerArm/LeftHand", "Chassis/Handlebars/LeftHandTarget"},
        {"Chassis/Rider/Hips/Spine/RightUpperArm/RightLowerArm/RightHand",
         "Chassis/Handlebars/RightHandTarget"},
        {"Chassis/Rider/Hips/LeftUpperLeg/LeftLowerLeg/LeftFoot", "Chassis/LeftPeg"},
        {"Chassis/Rider/Hips/RightUpperLeg/RightLowerLeg/RightFoot", "Chassis/RightPeg"},
    };
};

TEST_F(IKRacerTest, HandsStayOnTheGripsAndFeetOnThePegsThroughATurn) {
    Motorbike_Controller& bike = Bike();
    IKRacer& rider = Rider(bike);
    ASSERT_NE(rider.animator.get(), nullptr);
    EXPECT_EQ(rider.motorbike.get(), &bike) << "found the controller on the vehicle's root";
    bike.motorInput = 1.0f;
    // Three seconds of drive come first, so the bike is under way when the steer is applied.
    RunSeconds(3.0);
    bike.steerInput = 1.0f;
    // The limbs are measured in each of the 60 frames, so one that lags while the lean builds up
    // fails even if it catches up later.
    for (int i = 0; i < 60; ++i) {
        RunFrames(1);
        for (const Reach& r : kLimbs)
            ASSERT_LT(Vector3::Distance(Part(bike, r.bone).position(), Part(bike, r.target).position()),
                      2e-3f)
                << r.bone << " at frame " << i << ", lean " << bike.lean;
    }
    // Without a real lean the distance checks would pass on an almost upright bike and show
    // little.
    EXPECT_GT(std::fabs(bike.lean), 5.0f) << "the test saw the chassis leaning";
}

TEST_F(IKRacerTest, WithoutIKTheLimbsKeepTheirModelledPose) {
    Motorbike_Controller& bike = Bike();
    IKRacer& rider = Rider(bike);
    std::vector<Vector3> posed;
    for (const Reach& r : kLimbs) posed.push_back(Part(bike, r.bone).localPosition());
    rider.enableIK = false;
    RunFrames(2);
    const eng::Animator& animator = *rider.animator;
    for (eng::AvatarIKGoal g : {eng::AvatarIKGoal::LeftHand, eng::AvatarIKGoal::RightHand,
                                eng::AvatarIKGoal::LeftFoot, eng::AvatarIKGoal::RightFoot}) {
        EXPECT_EQ(animator.GetIKPositionWeight(g), 0.0f);
        EXPECT_EQ(animator.GetIKRotationWeight(g), 0.0f);
    }
    EXPECT_EQ(animator.lookAtWeight(), 0.0f);
    int moved = 0;
    for (const Reach& r : kLimbs) {
        const float off = Vector3::Distance(Part(bike, r.bone).position(), Part(bike, r.target).position());
        EXPECT_LT(off, 0.3f) << r.bone << ": the model is built near its grips";
        // With IK on, the limbs stay within 2 mm of their targets, so more than 5 mm off means IK
        // is no longer holding this one.
        if (off > 0.005f) ++moved;
    }
    EXPECT_GT(moved, 0) << "back in the rest pose, not on the targets";
}

TEST_F(IKRacerTest, TheHeadTurnsTheWayTheRiderSteers) {
    for (float side : {1.0f, -1.0f}) {
        Motorbike_Controller& bike = Bike();
        IKRacer& rider = Rider(bike);
        Transform& head = Part(bike, "Chassis/Rider/Hips/Spine/Head");
        Transform& look = Part(bike, "Chassis/DriverLookTarget");
        const float straight = look.localPosition().x;
        EXPECT_NEAR(straight, rider.initialDriverLookX, 1e-5f);
        bike.steerInput = side;
        RunSeconds(2.0);
        EXPECT_EQ(rider.steer, side);
        // Full steer moves the look target one unit sideways: a steer of -1 puts it at the initial
        // x minus 1.
        EXPECT_NEAR(look.localPosition().x, rider.initialDriverLookX + side, 0.01f) << "side " << side;
        // This dot product is the sine of the head's turn to the chassis's right. Multiplying by
        // the side makes both directions positive, and 0.2 is about 11.5 degrees.
        EXPECT_GT(Vector3::Dot(head.forward(), bike.chassis->right()) * side, 0.2f) << "side " << side;
    }
}

TEST_F(IKRacerTest, FingersCopyTheReferenceHandUpToTheShorterOfTheTwo) {
    struct Case {
        int fingers, referenceFingers;
    };
    // The hands are loose objects made by hand, so an empty scene is enough to hold them.
    LoadScene([](eng::Scene&) {});
    for (const Case c : {Case{3, 3}, Case{3, 1}, Case{1, 3}, Case{2, 0}, Case{0, 2}}) {
        // Builds a hand with n finger bones, each the child of the one before. Bone i is bent by
        // angle * (i + 1), so 20 gives 20, 40 and 60 degrees and a copy from the wrong joint would
        // show. The hand itself is yawed by the same angle.
        auto chain = [](const char* name, int n, float angle) {
            eng::GameObject* hand = eng::GameObject::Create(name);
            Transform* parent = &hand->transform();
            std::vector<Transform*> bones;
            for (int i = 0; i < n; ++i) {
                parent = &eng::GameObject::Create("Finger" + std::to_string(i), parent)->transform();
                parent->SetLocalRotation(
                    eng::Quaternion::Euler(angle * static_cast<float>(i + 1), 0.0f, 0.0f));
                bones.push_back(parent);
            }
            hand->transform().SetLocalRotation(eng::Quaternion::Euler(0.0f, angle, 0.0f));
            return std::pair{&hand->transform(), bones};
        };
        auto [hand, fingers] = chain("Hand", c.fingers, 0.0f);
        auto [reference, posed] = chain("Reference", c.referenceFingers, 20.0f);
        IKRacer::CopyFingers(*hand, *reference);
        for (int i = 0; i < c.fingers; ++i) {
            const bool copied = i < c.referenceFingers;
            // Past the end of the reference a finger keeps its zero bend: with 3 fingers against 1
            // the wanted angles are 20, 0 and 0.
            const float want = copied ? 20.0f * static_cast<float>(i + 1) : 0.0f;
            EXPECT_NEAR(fingers[static_cast<size_t>(i)]->localEulerAngles().x, want, 0.01f)
                << c.fingers << " vs " << c.referenceFingers << ", finger " << i;
        }
        // The reference hand is yawed by 20 degrees, so copying from the root instead of the first
        // finger would show up here.
        EXPECT_LT(eng::Quaternion::Angle(hand->localRotation(), eng::Quaternion::identity()), 0.01f)
            << "the hand itself keeps its own rotation";
    }
}

}  // namespace
