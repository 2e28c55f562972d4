/*
 * Checks that the active input device follows what the player uses, and that the shared instance
 * survives a scene load only when asked to. The tests build a scene holding one manager, act on
 * it, run frames and then read the outcome. The simulated hardware outlives the scenes loaded
 * within a test, so held keys and plugged pads have to be undone by hand between cases.
 */
#include <functional>
#include <vector>

#include "ControlsTest.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

using game::InputManager;
using Device = game::InputManager::InputDevice;

namespace {

class InputManagerTest : public controlstest::ControlsTest {
protected:
    // Both settings are written while the scene is being built, so they stand before the first
    // frame a test runs. The pointer belongs to that scene: take a new one after each load.
    InputManager* MakeManager(Device start, bool autoDetect = true) {
        InputManager* m = nullptr;
        LoadScene([&](eng::Scene&) {
            m = eng::GameObject::Create("InputManager")->AddComponent<InputManager>();
            m->inputDevice = start;
            m->autoDetectInputDevice = autoDetect;
        });
        return m;
    }
};

TEST_F(InputManagerTest, FollowsThePlayerBetweenKeyboardAndController) {
    struct Case {
        const char* what;
        Device start;
        std::function<void(eng::InputDriver&, int pad)> act;
        Device want;
        const char* logged;  // null: nothing
    };
    using eng::GamepadAxis;
    using eng::KeyCode;
    // Rows that start on the controller show its priority: a key or click takes over only while
    // the pad is at rest. Deflection counts in both directions, as -0.7 switches and 0.1 does not.
    const std::vector<Case> cases = {
        {"a stick moved", Device::Keyboard,
         [](auto& in, int pad) { in.SetPadAxis(pad, GamepadAxis::LeftX, 0.8f); }, Device::XboxController,
         "Switched to Controller input"},
        {"a trigger pulled", Device::Keyboard,
         [](auto& in, int pad) { in.SetPadAxis(pad, GamepadAxis::RightTrigger, 0.6f); },
         Device::XboxController, "Switched to Controller input"},
        {"the right stick", Device::Keyboard,
         [](auto& in, int pad) { in.SetPadAxis(pad, GamepadAxis::RightY, -0.7f); }, Device::XboxController,
         "Switched to Controller input"},
        {"the last button", Device::Keyboard, [](auto& in, int pad) { in.PressPadButton(pad, 19); },
         Device::XboxController, "Switched to Controller input"},
        {"a stick inside its dead zone", Device::Keyboard,
         [](auto& in, int pad) { in.SetPadAxis(pad, GamepadAxis::LeftX, 0.1f); }, Device::Keyboard, nullptr},
        {"a key with the pad at rest", Device::XboxController, [](auto& in, int) { in.PressKey(KeyCode::W); },
         Device::Keyboard, "Switched to Keyboard input"},
        {"a mouse click with the pad at rest", Device::XboxController,
         [](auto& in, int) { in.PressMouseButton(0); }, Device::Keyboard, "Switched to Keyboard input"},
        {"a key while a pad button is held", Device::XboxController,
         [](auto& in, int pad) {
             // Both inputs go down before the next frame runs, so the manager sees them together
             // and the pad has to win.
             in.PressPadButton(pad, 0);
             in.PressKey(KeyCode::W);
         },
         Device::XboxController, nullptr},
        {"a key while the stick is off centre", Device::XboxController,
         [](auto& in, int pad) {
             in.SetPadAxis(pad, GamepadAxis::LeftY, 0.9f);
             in.PressKey(KeyCode::UpArrow);
         },
         Device::XboxController, nullptr},
        {"nothing at all", Device::XboxController, [](auto&, int) {}, Device::XboxController, nullptr},
    };
    for (const Case& c : cases) {
        InputManager* m = MakeManager(c.start);
        const int pad = input.PlugController();
        RunFrames(1);
        eng::LogCapture log;
        c.act(input, pad);
        // The input stays held for a second frame, and one log line in all proves that the switch
        // is reported once, not on each frame.
        RunFrames(2);
        EXPECT_EQ(m->inputDevice, c.want) << c.what;
        if (c.logged) {
            EXPECT_EQ(log.lines().size(), 1u) << c.what;
            EXPECT_TRUE(log.contains(c.logged)) << c.what;
        } else {
            EXPECT_TRUE(log.lines().empty()) << c.what;
        }
        input.UnplugController(pad);
        // These releases cover the keys and the mouse button that the rows press; a row that uses
        // another needs its release here, or the next case starts with it held.
        input.ReleaseKey(KeyCode::W);
        input.ReleaseKey(KeyCode::UpArrow);
        input.ReleaseMouseButton(0);
        RunFrames(1);
    }
}

TEST_F(InputManagerTest, SwitchesThereAndBackWithoutAutoDetectionNeverSwitching) {
    InputManager* m = MakeManager(Device::Keyboard);
    const int pad = input.PlugController();
    input.PressPadButton(pad, 7);
    RunFrames(1);
    ASSERT_EQ(m->inputDevice, Device::XboxController);
    // The pad button has to be up first, because a held one would keep the controller active
    // whatever key is pressed.
    input.ReleasePadButton(pad, 7);
    input.PressKey(eng::KeyCode::Space);
    RunFrames(1);
    EXPECT_EQ(m->inputDevice, Device::Keyboard);

    m->autoDetectInputDevice = false;
    input.SetPadAxis(pad, eng::GamepadAxis::LeftX, -1.0f);
    RunFrames(3);
    EXPECT_EQ(m->inputDevice, Device::Keyboard) << "the scene's choice stands";
}

TEST_F(InputManagerTest, IsTheInstanceAndCanOutliveItsScene) {
    eng::SceneManager::Register("Next", [](eng::Scene&) {});
    // Without keeping, the load leaves no instance, so the second pass starts with none. The kept
    // one is beyond the reach of scene loads and has to be destroyed by hand.
    for (bool keep : {false, true}) {
        LoadScene([&](eng::Scene&) {
            auto* m = eng::GameObject::Create("InputManager")->AddComponent<InputManager>();
            m->dontDestroyOnLoad = keep;
        });
        ASSERT_NE(InputManager::instance, nullptr);
        InputManager* first = InputManager::instance;
        eng::SceneManager::LoadScene("Next");
        RunFrames(2);
        EXPECT_EQ(InputManager::instance != nullptr, keep) << keep;
        if (keep) {
            EXPECT_EQ(InputManager::instance, first);
            eng::Object::Destroy(first->gameObject());
            RunFrames(1);
        }
    }
}

}  // namespace
