/*
 * Drags a finger across a touch pad and checks how far the target object slides and how the orbit
 * camera is held and released around the drag. The fixture links a pad, a target and a fake
 * camera, and DragBy plays a whole gesture through the input layer, one frame per step. The pad's
 * flags choose which finger directions count and which of the target's axes they move. The last
 * test calls the pad's activation methods directly, without a drag.
 */
#include "ControlsTest.h"
#include "game/vehicles/TouchPadManager.h"

using game::TouchPadManager;

namespace {

// Stands in for the garage's orbit camera.
struct FakeOrbit : eng::Behaviour, TouchPadManager::OrbitCamera {
    // Records the last value the pad sent, starting as true, so a false seen during a drag must
    // have come from the pad.
    bool orbiting = true;
    int resets = 0;
    void SetOrbiting(bool on) override { orbiting = on; }
    void StopAndReset() override { ++resets; }
};

class TouchPadManagerTest : public controlstest::ControlsTest {
protected:
    void SetUp() override {
        LoadScene([&](eng::Scene&) {
            eng::Image* image = eng::UIFactory::CreateImage("Pad", Canvas(), eng::Color::white());
            eng::UIFactory::Place(&image->gameObject(), {0.5f, 0.5f}, {}, {800, 600});
            pad = image->gameObject().AddComponent<TouchPadManager>();
            target = eng::GameObject::Create("Decal");
            // The quarter turn keeps the target's own axes apart from the world's, so sliding
            // along the wrong one shows up as movement in z.
            target->transform().SetRotation(eng::Quaternion::Euler(0, 90, 0));  // its own z is world x
            pad->targetObject = target;
            orbit = eng::GameObject::Create("OrbitCamera")->AddComponent<FakeOrbit>();
            pad->orbitCamera = orbit;
        });
        RunFrames(1);
    }
    // Starts a drag on the pad, drags `by` pixels more over `frames` frames, then lifts the finger.
    // The target follows only what comes after the drag began.
    void DragBy(eng::Vector2 by, int frames = 5) {
        input.TouchDown(1, Centre(pad));
        RunFrames(1);
        // This first move only gets the drag going, and the distance in `by` is counted from here.
        const eng::Vector2 from = Centre(pad) + eng::Vector2{-20, -20};
        input.TouchMove(1, from);
        RunFrames(1);
        for (int i = 1; i <= frames; ++i) {
            input.TouchMove(1, from + by * (static_cast<float>(i) / static_cast<float>(frames)));
            RunFrames(1);
            // Halfway by integer division, so step 2 of 5. With a single frame this is step 0,
            // which the loop never reaches, and the checks are skipped.
            if (i == frames / 2) {
                EXPECT_TRUE(pad->isDragging);
                EXPECT_FALSE(orbit->orbiting) << "the camera holds still while the pad is dragged";
            }
        }
        input.TouchUp(1);
        RunFrames(2);
    }

    TouchPadManager* pad = nullptr;
    eng::GameObject* target = nullptr;
    FakeOrbit* orbit = nullptr;
};

TEST_F(TouchPadManagerTest, ADragSlidesTheTargetAlongItsOwnAxes) {
    struct Case {
        bool toMove, horizontal, vertical, movementY, movementZ;
        eng::Vector3 want;  // world movement for a drag of (+100, +50) pixels at speed 0.1
    };
    // At 0.1 units a pixel, 100 pixels across give 10 and 50 up give 5. With both directions on
    // they add up to 15, and with both movement axes on each axis gets the full 15.
    const Case cases[] = {
        {true, true, false, true, false, {0, 10, 0}},
        {true, false, true, true, false, {0, 5, 0}},
        {true, true, true, true, false, {0, 15, 0}},
        {true, true, false, false, true, {10, 0, 0}},  // along its own z
        {true, true, true, true, true, {15, 15, 0}},
        {false, true, true, true, true, {0, 0, 0}},  // not set to move
    };
    for (const Case& c : cases) {
        pad->toMove = c.toMove;
        pad->horizontal = c.horizontal;
        pad->vertical = c.vertical;
        pad->movementY = c.movementY;
        pad->movementZ = c.movementZ;
        // The target stays where a drag leaves it, so it goes back to the origin before each case.
        target->transform().SetPosition({});
        DragBy({100, 50});
        const eng::Vector3 moved = target->transform().position();
        // The slack of 0.6 is far below 5, the smallest movement expected, so a missing or extra
        // direction still fails.
        EXPECT_NEAR(moved.x, c.want.x, 0.6f) << c.horizontal << c.vertical << c.movementY << c.movementZ;
        EXPECT_NEAR(moved.y, c.want.y, 0.6f) << c.horizontal << c.vertical << c.movementY << c.movementZ;
        EXPECT_NEAR(moved.z, c.want.z, 0.6f);
        EXPECT_FALSE(pad->isDragging);
    }
}

TEST_F(TouchPadManagerTest, TheOrbitCameraStopsAndResumesAroundADrag) {
    DragBy({60, 0});
    EXPECT_TRUE(orbit->orbiting);
    // One drag spans several frames but must reset the camera once, not once a frame.
    EXPECT_EQ(orbit->resets, 1);
    EXPECT_EQ(pad->startPoint, pad->track);
}

TEST_F(TouchPadManagerTest, ActivatingResetsThePointerAndSetsTheFlag) {
    input.MoveMouse({400, 300});
    RunFrames(1);
    // A leftover movement is planted so that the zero checked below can only come from activation.
    pad->mouseDeltaPosition = {5, 5};
    pad->TouchpadActivate();
    EXPECT_TRUE(pad->istouchpadactive);
    EXPECT_EQ(pad->currentMousePosition, (eng::Vector2{400, 300}));
    EXPECT_EQ(pad->lastMousePosition, (eng::Vector2{400, 300}));
    EXPECT_EQ(pad->mouseDeltaPosition, eng::Vector2{});
    pad->TouchpadDeactivate();
    EXPECT_FALSE(pad->istouchpadactive);
}

}  // namespace
