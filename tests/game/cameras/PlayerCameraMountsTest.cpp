/*
 * Checks how a PlayerCamera steps between the chase view and the mounts carried by the player's
 * truck, and how the first-person look is limited, held and recentred. A lambda builds each scene,
 * a few frames let the camera pick up its target and fill fixedCamPosition, and key presses or
 * clicks then drive it. The camera's index is a position in that list, with -1 standing for the
 * chase view, so index and mode are mostly checked together. Frames must run before the mounts are
 * read or a step is tried.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Object.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/Button.h"
#include "game/vehicles/UIButton.h"
#include "tests/game/cameras/CameraFixture.h"

namespace {

using eng::KeyCode;
using eng::Vector3;
using game::CameraMode;
using game::PlayerCamera;

class PlayerCameraMountsTest : public camtest::CameraFixture {
protected:
    // A truck with a fixed bonnet mount and a first-person seat.
    PlayerCamera* TwoMounts(eng::GameObject** player = nullptr) {
        PlayerCamera* chase = nullptr;
        LoadScene([&](eng::Scene&) {
            Ground();
            Inputs();
            eng::GameObject* p = Player({10.0f, 0.0f, 20.0f}, 90.0f,
                                        {{CameraMode::Fixed, {0.0f, 2.5f, 1.0f}, {5.0f, 0.0f, 0.0f}},
                                         {CameraMode::FirstPerson, {-0.4f, 2.0f, 0.2f}, {}}});
            if (player) *player = p;
            chase = ChaseCamera();
        });
        // Callers read the target and both mounts as soon as this returns, so the camera gets its
        // frames to find them here.
        RunFrames(3);
        return chase;
    }
    // Plays a whole stroke, one frame with the key down and one with it up. Without the second
    // frame, two calls in a row would look like one held key and not two steps.
    void Press(KeyCode k) {
        hand.PressKey(k);
        RunFrames(1);
        hand.ReleaseKey(k);
        RunFrames(1);
    }
};

TEST_F(PlayerCameraMountsTest, TheSwitchKeyStepsFixedFirstPersonChase) {
    eng::GameObject* player = nullptr;
    PlayerCamera* chase = TwoMounts(&player);
    ASSERT_EQ(chase->fixedCamPosition.size(), 2u);
    struct Step {
        CameraMode mode;
        int index;
    };
    // The index runs 0, 1, -1, 0: the mounts in the order the truck was given them, then the
    // chase, and the fourth row shows that the cycle starts over.
    const Step steps[] = {{CameraMode::Fixed, 0},
                          {CameraMode::FirstPerson, 1},
                          {CameraMode::Chase, -1},
                          {CameraMode::Fixed, 0}};
    for (const Step& s : steps) {
        Press(KeyCode::V);
        EXPECT_EQ(chase->cameraMode, s.mode) << "index " << s.index;
        EXPECT_EQ(chase->index, s.index);
        const eng::Transform& cam = chase->transform();
        // An index of -1 can't be used as a subscript, so the chase row checks distance instead.
        // The mounts sit about 1.0 and 0.45 units out on the flat, so a camera still standing on
        // one of them could not pass the 4.0 check.
        if (s.index >= 0) {
            const eng::Transform& mount = chase->fixedCamPosition[static_cast<size_t>(s.index)]->transform();
            EXPECT_LT((cam.position() - mount.position()).magnitude(), 1e-3f);
            EXPECT_LT(eng::Quaternion::Angle(cam.rotation(), mount.rotation()), 0.1f);
        } else {
            EXPECT_GT(Flat(cam.position(), player->transform().position()), 4.0f) << "behind the truck again";
        }
    }
}

TEST_F(PlayerCameraMountsTest, TheOnScreenButtonStepsLikeTheKey) {
    PlayerCamera* chase = nullptr;
    eng::Button* button = nullptr;
    LoadScene([&](eng::Scene&) {
        Ground();
        Player({}, 0.0f, {{CameraMode::Fixed, {0.0f, 2.5f, 1.0f}, {}}});
        chase = ChaseCamera();
        eng::GameObject* b = eng::GameObject::Create("SwitchCamera");
        b->AddComponent<game::UIButton>()->buttonAction = game::UIButton::ButtonAction::SwitchCamera;
        button = b->AddComponent<eng::Button>();
    });
    RunFrames(2);
    // No frame runs between the click and the checks, so the step has to take effect inside
    // Invoke. With a single mount the index goes from -1 to 0 and back to -1.
    button->onClick.Invoke();
    EXPECT_EQ(chase->index, 0);
    EXPECT_EQ(chase->cameraMode, CameraMode::Fixed);
    button->onClick.Invoke();
    EXPECT_EQ(chase->index, -1);
    EXPECT_EQ(chase->cameraMode, CameraMode::Chase);
}

TEST_F(PlayerCameraMountsTest, WithoutMountsOrTargetSwitchingStaysOnTheChase) {
    struct Case {
        const char* what;
        bool player;
    };
    // Both cases leave the mount list empty, one with a truck and one without. A step from -1 to 0
    // would then point at nothing, so the camera has to remain at -1 on each press.
    for (const Case c : {Case{"no mounts", true}, Case{"no target yet", false}}) {
        PlayerCamera* chase = nullptr;
        LoadScene([&](eng::Scene&) {
            Ground();
            Inputs();
            if (c.player) Player();
            chase = ChaseCamera();
        });
        RunFrames(2);
        for (int i = 0; i < 3; ++i) {
            Press(KeyCode::V);
            EXPECT_EQ(chase->index, -1) << c.what;
            EXPECT_EQ(chase->cameraMode, CameraMode::Chase) << c.what;
        }
        chase->index = 4;  // the on-screen button's step, straight in
        chase->CycleCameraPositions();
        EXPECT_EQ(chase->index, -1) << c.what;
    }
}

TEST_F(PlayerCameraMountsTest, ANewTruckBringsOnlyItsOwnMounts) {
    eng::GameObject* first = nullptr;
    PlayerCamera* chase = TwoMounts(&first);
    Press(KeyCode::V);
    ASSERT_EQ(chase->index, 0);
    // The camera is sitting on this truck's mount 0 when the truck goes, so it loses its target
    // and its current view together.
    eng::Object::Destroy(first);
    RunFrames(2);
    eng::GameObject* second =
        Player({0.0f, 0.0f, 0.0f}, 0.0f, {{CameraMode::FirstPerson, {0.0f, 2.0f, 0.0f}, {}}});
    RunFrames(2);
    EXPECT_EQ(chase->target.get(), &second->transform());
    ASSERT_EQ(chase->fixedCamPosition.size(), 1u) << "the old truck's mounts are dropped";
    // The new truck has a slot 0 too, so an index left over from the old one would still look
    // valid. It must go back to -1 all the same.
    EXPECT_EQ(chase->index, -1);
    EXPECT_EQ(chase->cameraMode, CameraMode::Chase);
    // Slot 0 was a Fixed mount on the first truck and is a FirstPerson one here, so the mode tells
    // which truck's mount was taken.
    Press(KeyCode::V);
    EXPECT_EQ(chase->cameraMode, CameraMode::FirstPerson);
}

TEST_F(PlayerCameraMountsTest, FirstPersonLookStaysInItsLimitsAndComesBackToCentre) {
    struct Case {
        const char* axis;
        float value;
        float wantX, wantY;
    };
    // Mouse Y works against its sign: -1 drives y to +30 and +1 drives it to -20. The vertical
    // range is therefore uneven, while x runs evenly from -60 to 60.
    const Case cases[] = {
        {"Mouse X", 1.0f, 60.0f, 0.0f},
        {"Mouse X", -1.0f, -60.0f, 0.0f},
        {"Mouse Y", -1.0f, 0.0f, 30.0f},  // the view pitches up to its limit
        {"Mouse Y", 1.0f, 0.0f, -20.0f},
    };
    for (const Case& c : cases) {
        PlayerCamera* chase = TwoMounts();
        Press(KeyCode::V);
        Press(KeyCode::V);
        ASSERT_EQ(chase->cameraMode, CameraMode::FirstPerson);
        hand.SetAxis(c.axis, c.value);
        // The axis stays pushed throughout, so the look ends up resting on its limit and can be
        // compared with the exact value.
        RunSeconds(3.0);
        EXPECT_FLOAT_EQ(chase->x, c.wantX) << c.axis << " " << c.value;
        EXPECT_FLOAT_EQ(chase->y, c.wantY) << c.axis << " " << c.value;
        const eng::Transform& seat = chase->fixedCamPosition[1]->transform();
        // The look is added on top of the seat's own rotation, with y as pitch and x as yaw. The
        // first row gives Euler(0, 60, 0) relative to the seat.
        const eng::Quaternion want = seat.rotation() * eng::Quaternion::Euler(c.wantY, c.wantX, 0.0f);
        EXPECT_LT(eng::Quaternion::Angle(chase->transform().rotation(), want), 0.1f);

        hand.ClearAxis(c.axis);
        RunSeconds(0.9);
        EXPECT_FLOAT_EQ(chase->x, c.wantX) << "held for the first second";
        EXPECT_FLOAT_EQ(chase->y, c.wantY);
        // The axis that isn't pushed stays at 0, so the sum of both follows the moving one in
        // every row.
        float last = std::fabs(chase->x) + std::fabs(chase->y);
        for (int f = 0; f < 200; ++f) {
            RunFrames(1);
            const float now = std::fabs(chase->x) + std::fabs(chase->y);
            ASSERT_LE(now, last) << "frame " << f;
            // One frame may take off at most 2.5 * 0.02, or 5%, so 60 may not drop below 57 in a
            // single step and a snap to the centre fails. At that rate 60 falls under 0.5 in about
            // 94 frames, which leaves room in the 200 for the rest of the hold.
            ASSERT_GE(now, last * (1.0f - 2.5f * 0.02f) - 1e-4f) << "eased, frame " << f;
            last = now;
        }
        EXPECT_LT(last, 0.5f) << "back at the centre";
    }
}

// The turn is taken off before the limits apply: 370 becomes 10 and -400 becomes -40, both within
// range. Clamping first would give 60 and -60.
TEST_F(PlayerCameraMountsTest, ClampAngleWrapsOnceThenClamps) {
    struct Case {
        float angle, min, max, want;
    };
    const Case cases[] = {
        {30.0f, -60.0f, 60.0f, 30.0f},  {75.0f, -60.0f, 60.0f, 60.0f},    {-75.0f, -60.0f, 60.0f, -60.0f},
        {370.0f, -60.0f, 60.0f, 10.0f}, {-370.0f, -60.0f, 60.0f, -10.0f}, {-400.0f, -60.0f, 60.0f, -40.0f},
        {725.0f, -60.0f, 60.0f, 60.0f},  // one turn off only: 365 is still beyond the limit
        {360.0f, -20.0f, 30.0f, 30.0f},  // exactly one turn is not wrapped
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(PlayerCamera::ClampAngle(c.angle, c.min, c.max), c.want) << c.angle;
}

}  // namespace
