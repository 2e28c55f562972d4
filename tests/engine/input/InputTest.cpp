/*
 * Checks keyboard, mouse, touch, tilt, text and axis input by feeding InputDriver and reading the
 * static Input queries. Events given between frames are gathered and become visible when RunFrames
 * advances the engine; edges, mouse deltas and typed text then last a single frame, while held
 * state persists. Axis values build up over frames of 0.02 s, so the expected numbers depend on
 * exactly how many frames a test runs. Where a test needs settings beyond the defaults, it reaches
 * the input system through the driver's system().
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputDriver.h"
#include "engine/input/InputSystem.h"
#include "tests/support/EngineTest.h"

using namespace eng;

namespace {

class InputTest : public test::EngineTest {
protected:
    InputDriver input;
};

// A behaviour that writes down what Update saw each frame.
struct KeyWatcher : Behaviour {
    KeyCode key = KeyCode::Space;
    std::vector<bool> held, down, up;
    std::vector<bool> buttonDown;
    void Update() override {
        held.push_back(Input::GetKey(key));
        down.push_back(Input::GetKeyDown(key));
        up.push_back(Input::GetKeyUp(key));
        buttonDown.push_back(Input::GetButtonDown("Jump"));
    }
};

TEST_F(InputTest, AKeyIsPressedForExactlyOneFrameAndReleasedForExactlyOne) {
    KeyWatcher* w = nullptr;
    // The watcher is created in the scene before the first frame, so entry 0 records the state
    // before the press.
    LoadScene([&](Scene&) { w = GameObject::Create("W")->AddComponent<KeyWatcher>(); });
    RunFrames(1);
    input.PressKey(KeyCode::Space);
    RunFrames(3);
    input.ReleaseKey(KeyCode::Space);
    RunFrames(2);
    // 1 + 3 + 2 frames give six entries: entry 0 is idle, 1 to 3 are held and 4 to 5 released.
    // Down is true only at entry 1 and up only at entry 4, the first frame that sees the release.
    EXPECT_EQ(w->held, (std::vector<bool>{false, true, true, true, false, false}));
    EXPECT_EQ(w->down, (std::vector<bool>{false, true, false, false, false, false}));
    EXPECT_EQ(w->up, (std::vector<bool>{false, false, false, false, true, false}));
    EXPECT_EQ(w->buttonDown, (std::vector<bool>{false, true, false, false, false, false}));
}

// A quick press must not be lost when both events fall between two frames: down and up are
// reported together in one frame, though the key never reads as held.
TEST_F(InputTest, APressAndReleaseBetweenTwoFramesStillShowsBothEdges) {
    input.PressKey(KeyCode::Return);
    input.ReleaseKey(KeyCode::Return);
    RunFrames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Return));
    EXPECT_FALSE(Input::GetKey(KeyCode::Return));
    RunFrames(1);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Return));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Return));
}

// Nothing is released between the rows, so earlier inputs are still held when the next is pressed.
// anyKeyDown must therefore react to the new press and ignore the ones already down.
TEST_F(InputTest, AnyKeyDownCountsKeysMouseButtonsAndPadButtonsOnTheirFirstFrame) {
    RunFrames(1);
    EXPECT_FALSE(Input::anyKeyDown());
    const int pad = input.PlugController();
    struct Case {
        const char* what;
        std::function<void()> press;
    };
    const std::vector<Case> cases = {
        {"key", [&] { input.PressKey(KeyCode::V); }},
        {"mouse", [&] { input.PressMouseButton(1); }},
        {"pad", [&] { input.PressPadButton(pad, 19); }},
    };
    for (const Case& c : cases) {
        c.press();
        RunFrames(1);
        EXPECT_TRUE(Input::anyKeyDown()) << c.what;
        EXPECT_TRUE(Input::anyKey()) << c.what;
        // A second frame without new input separates the edge from the held state.
        RunFrames(1);
        EXPECT_FALSE(Input::anyKeyDown()) << c.what << " (still held)";
    }
}

// One row: an axis configuration, frames held positive, then frames held negative, then frames with
// nothing held; the value read after all of it.
struct RampCase {
    // Becomes the test's suffix, so gtest needs it to be unique in the table and made of letters,
    // digits or underscores.
    const char* name;
    // Sensitivity and gravity are speeds in axis units per second, applied while a key is held and
    // after release. Dead is the size under which the smoothed value reads as 0.
    float sensitivity, gravity, dead;
    // With snap, pressing the opposite direction restarts from zero instead of travelling back
    // through the old value; invert flips the sign of both the smoothed and the raw value.
    bool snap, invert;
    int positiveFrames, negativeFrames, releasedFrames;
    // The raw value ignores ramp and dead zone and shows just the held direction: -1, 0 or 1.
    float expected, expectedRaw;
};

class AxisRampTest : public test::EngineTest, public ::testing::WithParamInterface<RampCase> {};

// Worked rows: gravityFalls reaches 1 in 30 frames and then loses 5 x 0.06, leaving 0.7.
// slowGravity loses 10 x 1 x 0.02 and leaves 0.8. reverseWithoutSnap climbs to 0.6 and drops 2 x
// 0.06 to 0.48, while the snap row restarts at 0 and reaches -0.12. deadZoneHidesSmall holds 0.06,
// which is under 0.1, so it reads 0 although raw is 1. instantButton would move 20 in one frame
// and is capped at 1.
TEST_P(AxisRampTest, AxisRampsWithSensitivityAndFallsWithGravity) {
    const RampCase& c = GetParam();
    InputDriver input;
    // The first key drives the axis negative and the second positive.
    InputAxis a = InputAxis::Buttons("Test", KeyCode::LeftArrow, KeyCode::RightArrow);
    a.sensitivity = c.sensitivity;
    a.gravity = c.gravity;
    a.dead = c.dead;
    a.snap = c.snap;
    a.invert = c.invert;
    input.system().SetAxes({a});
    input.PressKey(KeyCode::RightArrow);
    RunFrames(c.positiveFrames);
    // The release shows only when another frame runs. Rows with no negative or released frames
    // therefore still read the key as held, which is why they expect a raw value of 1 (or -1 when
    // inverted).
    input.ReleaseKey(KeyCode::RightArrow);
    if (c.negativeFrames > 0) {
        // Release of one arrow and press of the other fall in the same frame, so the axis reverses
        // with no idle frame in which gravity would act.
        input.PressKey(KeyCode::LeftArrow);
        RunFrames(c.negativeFrames);
        input.ReleaseKey(KeyCode::LeftArrow);
    }
    if (c.releasedFrames > 0) RunFrames(c.releasedFrames);
    EXPECT_NEAR(Input::GetAxis("Test"), c.expected, 1e-5f);
    EXPECT_EQ(Input::GetAxisRaw("Test"), c.expectedRaw);
}

// Frames are 0.02 s, so sensitivity 3 moves 0.06 a frame.
INSTANTIATE_TEST_SUITE_P(
    Table, AxisRampTest,
    ::testing::Values(RampCase{"oneFrame", 3, 3, 0.001f, false, false, 1, 0, 0, 0.06f, 1},
                      RampCase{"rampHalf", 3, 3, 0.001f, false, false, 5, 0, 0, 0.3f, 1},
                      RampCase{"capsAtOne", 3, 3, 0.001f, false, false, 30, 0, 0, 1.0f, 1},
                      RampCase{"gravityFalls", 3, 3, 0.001f, false, false, 30, 0, 5, 0.7f, 0},
                      RampCase{"gravityStopsAtZero", 3, 3, 0.001f, false, false, 5, 0, 50, 0.0f, 0},
                      RampCase{"slowGravity", 3, 1, 0.001f, false, false, 30, 0, 10, 0.8f, 0},
                      RampCase{"fastSensitivity", 10, 3, 0.001f, false, false, 3, 0, 0, 0.6f, 1},
                      RampCase{"reverseWithoutSnap", 3, 3, 0.001f, false, false, 10, 2, 0, 0.48f, -1},
                      RampCase{"reverseWithSnap", 3, 3, 0.001f, true, false, 10, 2, 0, -0.12f, -1},
                      RampCase{"deadZoneHidesSmall", 3, 3, 0.1f, false, false, 1, 0, 0, 0.0f, 1},
                      RampCase{"inverted", 3, 3, 0.001f, false, true, 5, 0, 0, -0.3f, -1},
                      RampCase{"instantButton", 1000, 1000, 0.001f, false, false, 1, 0, 0, 1.0f, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, DefaultAxesReadArrowsAndWasdAndTheMouse) {
    input.PressKey(KeyCode::W);
    input.PressKey(KeyCode::LeftArrow);
    input.MoveMouse({100, 100});
    // This frame uses up the jump to (100, 100), so the next delta is just the 30 and -10 moved
    // after it. It also counts as the first of two ramp frames: 2 x 0.06 = 0.12.
    RunFrames(1);
    input.MoveMouseBy({30, -10});
    RunFrames(1);
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0.12f, 1e-5f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.12f, 1e-5f);
    EXPECT_NEAR(Input::GetAxis("Mouse X"), 3.0f, 1e-5f);  // 30 px x 0.1
    EXPECT_NEAR(Input::GetAxis("Mouse Y"), -1.0f, 1e-5f);
    RunFrames(1);
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);  // deltas last one frame
    input.PressKey(KeyCode::Space);
    input.PressMouseButton(0);
    RunFrames(1);
    // "Jump" is at full value after one frame, unlike the arrow axes, which would be at 0.06.
    EXPECT_EQ(Input::GetAxis("Jump"), 1.0f);
    EXPECT_TRUE(Input::GetButtonDown("Fire1"));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
}

// Four reads through axis and button queries share one warning for the name, so a game that polls
// a misspelt name every frame does not flood the log.
TEST_F(InputTest, UnknownAxisOrButtonNamesLogOnceAndReadZero) {
    LogCapture log;
    RunFrames(1);
    EXPECT_EQ(Input::GetAxis("Throttle"), 0.0f);
    EXPECT_EQ(Input::GetAxisRaw("Throttle"), 0.0f);
    EXPECT_FALSE(Input::GetButton("Throttle"));
    EXPECT_FALSE(Input::GetButtonDown("Throttle"));
    EXPECT_EQ(log.countOf(LogLevel::Warning), 1);
    EXPECT_TRUE(log.contains("Throttle"));
}

// The override replaces both the smoothed and the raw value, with no ramp. Clearing it shows at
// once, without a frame in between.
TEST_F(InputTest, AnAxisOverrideReadsItsValueUntilCleared) {
    input.SetAxis("Vertical", -1.0f);
    RunFrames(1);
    EXPECT_EQ(Input::GetAxis("Vertical"), -1.0f);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), -1.0f);
    input.ClearAxis("Vertical");
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
}

TEST_F(InputTest, AFreshSystemReadsNeutral) {
    RunFrames(1);
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::acceleration(), Vector3{});
    EXPECT_EQ(Input::connectedControllerCount(), 0);
}

// --- pointer and touches -------------------------------------------------------------------------------

TEST_F(InputTest, TheMouseActsAsTouchZeroOnADesktop) {
    input.MoveMouse({10, 20});
    RunFrames(1);
    EXPECT_EQ(Input::touchCount(), 0);
    input.PressMouseButton(0);
    RunFrames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_TRUE(Input::touchesFromMouse());
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{10, 20}));
    input.MoveMouse({15, 18});
    RunFrames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The delta is measured from the previous frame: (15 - 10, 18 - 20).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{5, -2}));
    RunFrames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    input.ReleaseMouseButton(0);
    RunFrames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    RunFrames(1);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::mousePosition(), (Vector3{15, 18, 0}));

    Input::SetMouseAsTouch(false);
    input.PressMouseButton(0);
    RunFrames(1);
    EXPECT_EQ(Input::touchCount(), 0);
}

// The driver's finger numbers 501 and 502 are mapped to small ids from 0 up. An ended finger stays
// in the list for its Ended frame, and after that its id 1 is free for finger 503.
TEST_F(InputTest, FingersGetLowIdsAndEachPhaseInTurn) {
    input.TouchDown(501, {100, 100});
    input.TouchDown(502, {300, 100});
    RunFrames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_FALSE(Input::touchesFromMouse());
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    input.TouchMove(501, {110, 95});
    input.TouchUp(502);
    RunFrames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{10, -5}));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
    RunFrames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    // A new finger takes the lowest free id.
    input.TouchDown(503, {50, 50});
    RunFrames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
}

// Unlike a key, whose two edges may share a frame, a touch has one phase per frame. A tap that
// starts and ends between frames is therefore spread over two: Began first, Ended in the next.
TEST_F(InputTest, ATapBetweenFramesBeginsThenEnds) {
    input.TouchDown(7, {1, 2});
    input.TouchUp(7);
    RunFrames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    RunFrames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    RunFrames(1);
    EXPECT_EQ(Input::touchCount(), 0);
}

// An index past the last touch gives a default Touch instead of failing, and its fingerId 0 looks
// like a real finger's, so callers need touchCount to tell them apart.
TEST_F(InputTest, GetTouchOutOfRangeIsNeutral) {
    RunFrames(1);
    Touch t = Input::GetTouch(3);
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_EQ(t.position, Vector2{});
}

// Sources rank driver, then device, then desktop keys. Keypad6 is still down when the device goes
// live, yet the device's value wins, and clearing the driver's tilt brings that value back.
TEST_F(InputTest, TiltComesFromTheDriverTheDeviceOrTheDesktopKeys) {
    RunFrames(1);
    EXPECT_EQ(Input::acceleration(), Vector3{});
    input.system().SetTiltKeys(KeyCode::Keypad4, KeyCode::Keypad6);
    input.PressKey(KeyCode::Keypad6);
    RunFrames(5);
    // The keys ramp the tilt: 5 frames x 0.06 = 0.3.
    EXPECT_NEAR(Input::acceleration().x, 0.3f, 1e-5f);
    input.system().SetDeviceAccelerationLive(true, {-0.25f, 0.0f, -0.97f});
    RunFrames(1);
    EXPECT_EQ(Input::acceleration(), (Vector3{-0.25f, 0.0f, -0.97f}));
    input.SetTilt({0.5f, 0.1f, -0.8f});
    RunFrames(1);
    EXPECT_EQ(Input::acceleration(), (Vector3{0.5f, 0.1f, -0.8f}));
    input.ClearTilt();
    RunFrames(1);
    EXPECT_EQ(Input::acceleration().x, -0.25f);
}

// Text given in several pieces before a frame is joined in order, and the next frame starts empty.
TEST_F(InputTest, TypedTextLastsOneFrame) {
    input.TypeText("ab");
    input.TypeText("c");
    RunFrames(1);
    EXPECT_EQ(Input::inputString(), "abc");
    RunFrames(1);
    EXPECT_EQ(Input::inputString(), "");
}

// Covers keyboard, mouse, any-pad and numbered-pad codes. An unknown name and a button number past
// 19 both give KeyCode::None.
TEST_F(InputTest, KeyCodeNamesRoundTrip) {
    for (KeyCode k : {KeyCode::A, KeyCode::LeftShift, KeyCode::Return, KeyCode::Alpha7, KeyCode::Keypad3,
                      KeyCode::F12, KeyCode::Mouse0, JoystickButton(0, 19), JoystickButton(2, 4)})
        EXPECT_EQ(KeyCodeFromName(KeyCodeName(k)), k) << KeyCodeName(k);
    EXPECT_EQ(KeyCodeFromName("joystick 1 button 3"), JoystickButton(1, 3));
    EXPECT_EQ(KeyCodeFromName("no such key"), KeyCode::None);
    EXPECT_EQ(JoystickButton(1, 20), KeyCode::None);
}

}  // namespace
