/*
 * Drives a simulated game pad through InputDriver and checks what the static Input queries report
 * for it: joystick key codes, named buttons, axes, plugging and unplugging. The tests change pad
 * state on the driver, run a frame so that the engine takes it in, and then read Input, so the
 * order of change, RunFrames and read matters. ControllerActivity copies the poll a game makes to
 * notice a pad, and several tests use it to check that a resting pad stays silent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputDriver.h"
#include "tests/support/EngineTest.h"

using namespace eng;

namespace {

class ControllerTest : public test::EngineTest {
protected:
    // gtest builds a new fixture for each test, so a test starts with its own driver and no pads,
    // and its first PlugController returns 0 again.
    InputDriver input;
};

// What the game's input manager checks to switch between keyboard and controller: any of joystick 1's
// buttons 0..19 held, or any stick / trigger axis off zero.
bool ControllerActivity() {
    // Twenty is the whole range: JoystickButton(1, 20) yields KeyCode::None.
    for (int b = 0; b < 20; ++b)
        if (Input::GetKey(JoystickButton(1, b))) return true;
    // The exact comparison with zero relies on the dead zone: a resting stick at raw 0.1 reads
    // exactly 0.0, not a small remainder that would count as activity.
    for (const char* axis : {"LeftAnalogHorizontal", "LeftAnalogVertical", "Triggers",
                             "RightAnalogHorizontal", "RightAnalogVertical"})
        if (Input::GetAxis(axis) != 0.0f) return true;
    return false;
}

// Pad indexes and joystick numbers differ by one: pad 0 is read as joystick 1, while joystick 0
// means any pad.
TEST_F(ControllerTest, EveryJoystickButtonFromZeroToNineteenReadsHeld) {
    const int pad = input.PlugController();
    ASSERT_EQ(pad, 0);
    for (int b = 0; b < 20; ++b) {
        input.PressPadButton(pad, b);
        RunFrames(1);
        EXPECT_TRUE(Input::GetKey(JoystickButton(1, b))) << b;
        // The down edge lasts one frame, so this must be read in the same frame that first sees
        // the press.
        EXPECT_TRUE(Input::GetKeyDown(JoystickButton(0, b))) << "any pad, button " << b;
        EXPECT_TRUE(ControllerActivity()) << b;
        // Released before the next button is tried; otherwise ControllerActivity would stay true
        // from the earlier one and hide a button that fails to read.
        input.ReleasePadButton(pad, b);
        RunFrames(1);
        EXPECT_FALSE(Input::GetKey(JoystickButton(1, b))) << b;
        EXPECT_FALSE(ControllerActivity()) << b;
    }
}

TEST_F(ControllerTest, NamedPadButtonsFollowTheXboxLayout) {
    const int pad = input.PlugController();
    const std::vector<std::pair<std::string, int>> names = {
        {"A", 0},  {"B", 1},    {"Y", 3},     {"LB", 4},
        {"RB", 5}, {"Back", 6}, {"Start", 7}, {"RightAnalogueClick", 9},
    };
    for (const auto& [name, button] : names) {
        input.PressPadButton(pad, button);
        RunFrames(1);
        EXPECT_TRUE(Input::GetButton(name)) << name;
        EXPECT_TRUE(Input::GetButtonDown(name)) << name;
        // With one button held, the other names in the table must stay dark, which catches two
        // names bound to the same number.
        for (const auto& [other, b2] : names) {
            if (b2 != button) {
                EXPECT_FALSE(Input::GetButton(other)) << name << " also lit " << other;
            }
        }
        input.ReleasePadButton(pad, button);
        RunFrames(1);
        EXPECT_TRUE(Input::GetButtonUp(name)) << name;
    }
}

// A row sets one raw axis, reads a named axis after one frame and then rests the stick. The dead
// zone is cut out and the remainder stretched back to full range: raw -0.595 gives -(0.595 - 0.19)
// / (1 - 0.19) = -0.405 / 0.81 = -0.5, while raw 0.1 lies inside the zone and gives 0. The two
// triggers share "Triggers", right as positive and left as negative.
TEST_F(ControllerTest, PadAxesHaveADeadZoneAndSticksReadUpAsPositive) {
    const int pad = input.PlugController();
    struct Case {
        GamepadAxis axis;
        float raw;
        const char* name;
        float expected;
    };
    const std::vector<Case> cases = {
        {GamepadAxis::LeftX, 0.1f, "LeftAnalogHorizontal", 0.0f},  // resting noise
        {GamepadAxis::LeftX, 1.0f, "LeftAnalogHorizontal", 1.0f},
        {GamepadAxis::LeftX, -1.0f, "LeftAnalogHorizontal", -1.0f},
        {GamepadAxis::LeftY, 1.0f, "LeftAnalogVertical", 1.0f},
        {GamepadAxis::RightX, -0.595f, "RightAnalogHorizontal", -0.5f},  // rescaled past the 0.19 dead zone
        {GamepadAxis::RightY, 1.0f, "RightAnalogVertical", 1.0f},
        {GamepadAxis::RightTrigger, 1.0f, "RT", 1.0f},
        {GamepadAxis::LeftTrigger, 1.0f, "LT", 1.0f},
        {GamepadAxis::RightTrigger, 1.0f, "Triggers", 1.0f},
        {GamepadAxis::LeftTrigger, 1.0f, "Triggers", -1.0f},
    };
    for (const Case& c : cases) {
        input.SetPadAxis(pad, c.axis, c.raw);
        RunFrames(1);
        EXPECT_NEAR(Input::GetAxis(c.name), c.expected, 1e-4f) << c.name << " at " << c.raw;
        // Triggers show up through the combined "Triggers" axis.
        EXPECT_EQ(ControllerActivity(), c.expected != 0.0f) << c.name;
        input.SetPadAxis(pad, c.axis, 0.0f);
        RunFrames(1);
        // One frame is enough to return to exactly zero; pad axes do not glide back as key-driven
        // axes do.
        EXPECT_EQ(Input::GetAxis(c.name), 0.0f) << c.name;
    }
}

TEST_F(ControllerTest, AutoDetectionSwitchesBetweenKeyboardAndController) {
    // The game's rule: a controller with activity takes over; a key press with no controller activity
    // goes back to the keyboard.
    enum class Device { Keyboard, Controller } device = Device::Keyboard;
    // Must be called after RunFrames, as it reads the current frame's state. In one call the
    // device changes at most once, and activity on the pad outranks a key press.
    auto detect = [&] {
        if (device != Device::Controller && ControllerActivity()) {
            device = Device::Controller;
        } else if (device == Device::Controller && !ControllerActivity() && Input::anyKeyDown()) {
            device = Device::Keyboard;
        }
    };
    const int pad = input.PlugController();
    RunFrames(1);
    detect();
    EXPECT_EQ(device, Device::Keyboard);

    input.SetPadAxis(pad, GamepadAxis::LeftX, 0.8f);
    RunFrames(1);
    detect();
    EXPECT_EQ(device, Device::Controller);

    // Stick back at rest, then a key: keyboard.
    input.SetPadAxis(pad, GamepadAxis::LeftX, 0.05f);
    // Raw 0.05 is inside the dead zone, so activity stops, but silence alone does not switch back:
    // the second branch also needs a key that went down this frame.
    RunFrames(1);
    detect();
    EXPECT_EQ(device, Device::Controller);
    input.PressKey(KeyCode::W);
    RunFrames(1);
    detect();
    EXPECT_EQ(device, Device::Keyboard);
    // No frame runs here, so the release is taken in together with the button press below.
    input.ReleaseKey(KeyCode::W);

    // A key pressed while a pad button is held keeps the controller.
    input.PressPadButton(pad, 2);
    RunFrames(1);
    detect();
    EXPECT_EQ(device, Device::Controller);
    input.PressKey(KeyCode::S);
    RunFrames(1);
    detect();
    EXPECT_EQ(device, Device::Controller);
}

// Unplugging acts as a release: a held button gives its up edge in the next frame instead of
// vanishing without one, so code waiting for GetButtonUp still sees it.
TEST_F(ControllerTest, UnpluggingReleasesItsButtonsAndZeroesItsAxes) {
    LogCapture log;
    const int pad = input.PlugController("Test Pad");
    // The count is right straight after plugging, with no frame run in between.
    EXPECT_EQ(Input::connectedControllerCount(), 1);
    input.PressPadButton(pad, 0);
    input.SetPadAxis(pad, GamepadAxis::RightTrigger, 1.0f);
    RunFrames(1);
    EXPECT_TRUE(Input::GetButton("A"));
    input.UnplugController(pad);
    RunFrames(1);
    EXPECT_TRUE(Input::GetButtonUp("A"));
    EXPECT_FALSE(Input::GetButton("A"));
    EXPECT_EQ(Input::GetAxis("RT"), 0.0f);
    EXPECT_EQ(Input::connectedControllerCount(), 0);
    EXPECT_TRUE(log.contains("Test Pad"));
}

TEST_F(ControllerTest, SecondPadIsJoystickTwoAndAnyPadCodesSeeBoth) {
    const int first = input.PlugController();
    const int second = input.PlugController();
    // Pad indexes are handed out in order, so the second pad is index 1 and reads as joystick 2.
    EXPECT_EQ(second, first + 1);
    input.PressPadButton(second, 3);
    RunFrames(1);
    EXPECT_FALSE(Input::GetKey(JoystickButton(1, 3)));
    EXPECT_TRUE(Input::GetKey(JoystickButton(2, 3)));
    EXPECT_TRUE(Input::GetKey(JoystickButton(0, 3)));
    EXPECT_TRUE(Input::GetButton("Y"));
}

TEST_F(ControllerTest, AFifthPadIsIgnoredWithAWarning) {
    LogCapture log;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(input.PlugController(), i);
    // Four pads is the limit. A further one gets index -1, and a button press for that index must
    // leave no key held.
    EXPECT_EQ(input.PlugController("Extra"), -1);
    EXPECT_TRUE(log.contains("Extra"));
    input.PressPadButton(-1, 0);  // harmless
    RunFrames(1);
    EXPECT_FALSE(Input::anyKey());
}

}  // namespace
