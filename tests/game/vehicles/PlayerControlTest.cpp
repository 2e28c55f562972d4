/*
 * Checks how the player's control turns keyboard, gamepad, touch and tilt input into the five
 * values a vehicle receives, and when it asks the race for a respawn or a pause. Each test builds
 * a small scene, feeds the simulated input driver, steps frames and reads what arrived at a plain
 * drive component on the same vehicle. Respawn and pause requests reach counters through static
 * hooks. The later tests cover the automatic choice between on-screen controls and other devices,
 * and the wiring of the on-screen buttons.
 */
#include <functional>
#include <string>
#include <vector>

#include "ControlsTest.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "game/vehicles/LightDrive.h"

using eng::GamepadAxis;
using eng::KeyCode;
using game::InputManager;
using game::LightDrive;
using game::PlayerControl;
using game::UIButton;
using Action = UIButton::ButtonAction;
using Device = InputManager::InputDevice;

namespace {

class PlayerControlTest : public controlstest::ControlsTest {
protected:
    // The hooks are static and capture this fixture, so each new fixture has to install its own.
    // They are in place before any scene is built.
    PlayerControlTest() {
        PlayerControl::raceManagerRespawn = [this](eng::GameObject& vehicle) {
            ++respawns;
            respawned = &vehicle;
        };
        PlayerControl::raceManagerPause = [this] { ++pauses; };
    }

    // The defaults describe a desktop keyboard player with a manager, so a test names only what
    // differs, as in Build({.manager = false}).
    struct Options {
        bool manager = true;
        Device device = Device::Keyboard;
        PlayerControl::InputTypes type = PlayerControl::InputTypes::Desktop;
        bool mobileControls = false;
    };
    // May be called several times in one test, each call loading a new scene. Pointers to parts
    // that the options leave out are not reset and keep their earlier value, so use only those
    // that the latest call created.
    void Build(const Options& o) {
        LoadScene([&](eng::Scene&) {
            if (o.manager) {
                manager = eng::GameObject::Create("InputManager")->AddComponent<InputManager>();
                manager->inputDevice = o.device;
                // Off, so that the device chosen by the test stays in force whatever input is
                // simulated.
                manager->autoDetectInputDevice = false;
            }
            if (o.mobileControls) {
                eng::Transform* canvas = Canvas("MobileControls");
                mobile = canvas->gameObject().AddComponent<game::MobileControlManager>();
                touchPanel = eng::UIFactory::CreateObject("TouchPanel", canvas);
                tiltPanel = eng::UIFactory::CreateObject("TiltPanel", canvas);
                for (eng::GameObject* p : {touchPanel, tiltPanel}) eng::UIFactory::Stretch(p);
                mobile->touchPanel = touchPanel;
                mobile->tiltPanel = tiltPanel;
                // The order matters to the tests, which take index 0 as the accelerator.
                touchButtons = {AddButton(&touchPanel->transform(), Action::Accelerate, {0.9f, 0.2f}),
                                AddButton(&touchPanel->transform(), Action::Brake, {0.7f, 0.2f}),
                                AddButton(&touchPanel->transform(), Action::SteerLeft, {0.1f, 0.2f}),
                                AddButton(&touchPanel->transform(), Action::SteerRight, {0.3f, 0.2f})};
                tiltButtons = {AddButton(&tiltPanel->transform(), Action::Accelerate, {0.9f, 0.2f}),
                               AddButton(&tiltPanel->transform(), Action::Brake, {0.7f, 0.2f})};
                respawnButton = AddButton(&touchPanel->transform(), Action::Respawn, {0.5f, 0.2f});
                respawnButton->gameObject().AddComponent<eng::Button>();
            }
            eng::GameObject* truck = eng::GameObject::Create("Player");
            // The car's on-screen respawn button finds the vehicle through this tag.
            truck->SetTag("Player");
            // There is no ground in this scene, so with gravity on the truck would fall.
            truck->AddComponent<eng::Rigidbody>()->SetUseGravity(false);
            drive = truck->AddComponent<LightDrive>();
            control = truck->AddComponent<PlayerControl>();
            control->inputType = o.type;
        });
        RunFrames(1);
    }
    struct Sent {
        float throttle, brake, steer, handbrake;
        bool nitro;
    };
    // Copies what the drive holds at this moment, so a frame has to run between changing an input
    // and reading it.
    Sent Read() const {
        return {drive->throttle, drive->brake, drive->steer, drive->handbrake, drive->usingNitro};
    }
    void ExpectSent(const Sent& want, const std::string& what) const {
        const Sent got = Read();
        EXPECT_FLOAT_EQ(got.throttle, want.throttle) << what;
        EXPECT_FLOAT_EQ(got.brake, want.brake) << what;
        EXPECT_NEAR(got.steer, want.steer, 1e-5f) << what;
        EXPECT_FLOAT_EQ(got.handbrake, want.handbrake) << what;
        EXPECT_EQ(got.nitro, want.nitro) << what;
    }
    // Sets a button's value and keeps it there (the button stops updating itself).
    static void Fix(UIButton* b, float value, bool pressed = false) {
        b->SetEnabled(false);
        b->inputValue = value;
        b->buttonPressed = pressed;
    }

    InputManager* manager = nullptr;
    LightDrive* drive = nullptr;
    PlayerControl* control = nullptr;
    game::MobileControlManager* mobile = nullptr;
    eng::GameObject* touchPanel = nullptr;
    eng::GameObject* tiltPanel = nullptr;
    std::vector<UIButton*> touchButtons, tiltButtons;
    UIButton* respawnButton = nullptr;
    int respawns = 0, pauses = 0;
    eng::GameObject* respawned = nullptr;
};

TEST_F(PlayerControlTest, WithoutAnInputManagerItSaysSoAndStaysOff) {
    // The message is logged while the scene starts, so capturing has to begin before Build.
    eng::LogCapture log;
    Build({.manager = false});
    EXPECT_TRUE(
        log.contains("No Input Manager Found! Please Create an Input Manager by going to "
                     "Window/VantorSuite/RaceComponents"));
    EXPECT_FALSE(control->enabled());
    // Input given after the control has switched itself off must reach neither the drive nor the
    // race hooks.
    input.SetAxis("Vertical", 1);
    input.PressKey(KeyCode::Return);
    RunFrames(2);
    EXPECT_EQ(drive->throttle, 0.0f);
    EXPECT_EQ(respawns, 0);
}

TEST_F(PlayerControlTest, TheKeyboardThrottlesBrakesSteersAndBoosts) {
    struct Case {
        const char* what;
        bool autoAcceleration;
        std::function<void(eng::InputDriver&)> act;
        Sent want;
    };
    // Up and down share one axis, with the negative half acting as the brake. Any brake sets the
    // throttle to 0, even under auto-acceleration. Steering of -2.5 is cut to -1, while the
    // handbrake keeps its partial 0.5.
    const std::vector<Case> cases = {
        {"up", false, [](auto& in) { in.SetAxis("Vertical", 1); }, {1, 0, 0, 0, false}},
        {"down brakes", false, [](auto& in) { in.SetAxis("Vertical", -1); }, {0, 1, 0, 0, false}},
        {"auto-acceleration", true, [](auto&) {}, {1, 0, 0, 0, false}},
        {"auto-acceleration, down: brake wins",
         true,
         [](auto& in) { in.SetAxis("Vertical", -1); },
         {0, 1, 0, 0, false}},
        {"steer is clamped", false, [](auto& in) { in.SetAxis("Horizontal", -2.5f); }, {0, 0, -1, 0, false}},
        {"handbrake", false, [](auto& in) { in.SetAxis("Jump", 0.5f); }, {0, 0, 0, 0.5f, false}},
        {"nitro", false, [](auto& in) { in.PressKey(KeyCode::LeftShift); }, {0, 0, 0, 0, true}},
        {"right shift is not nitro",
         false,
         [](auto& in) { in.PressKey(KeyCode::RightShift); },
         {0, 0, 0, 0, false}},
    };
    for (const Case& c : cases) {
        // Stored before the build, so that the preference is already there when the control
        // starts.
        eng::PreferenceStore::SetString("AutoAcceleration", c.autoAcceleration ? "True" : "False");
        Build({});
        c.act(input);
        RunFrames(1);
        ExpectSent(c.want, c.what);
        // The input driver belongs to the fixture and not to the scene, so a value left set would
        // carry over into the next case.
        for (const char* axis : {"Vertical", "Horizontal", "Jump"}) input.ClearAxis(axis);
        input.ReleaseKey(KeyCode::LeftShift);
        input.ReleaseKey(KeyCode::RightShift);
    }
}

TEST_F(PlayerControlTest, TheControllerThrottlesBrakesSteersAndBoosts) {
    struct Case {
        const char* what;
        std::function<void(eng::InputDriver&, int pad)> act;
        Sent want;
    };
    // The triggers are separate axes here, so both can be held together: a brake of 0.2 still
    // removes a full throttle. Negative trigger readings are cut to 0.
    const std::vector<Case> cases = {
        {"right trigger", [](auto& in, int) { in.SetAxis("RT", 1); }, {1, 0, 0, 0, false}},
        {"a negative reading gives no throttle",
         [](auto& in, int) { in.SetAxis("RT", -0.5f); },
         {0, 0, 0, 0, false}},
        {"left trigger", [](auto& in, int) { in.SetAxis("LT", 0.4f); }, {0, 0.4f, 0, 0, false}},
        {"both triggers: brake wins",
         [](auto& in, int) {
             in.SetAxis("RT", 1);
             in.SetAxis("LT", 0.2f);
         },
         {0, 0.2f, 0, 0, false}},
        {"stick", [](auto& in, int) { in.SetAxis("LeftAnalogHorizontal", 0.7f); }, {0, 0, 0.7f, 0, false}},
        {"B", [](auto& in, int pad) { in.PressPadButton(pad, 1); }, {0, 0, 0, 1, false}},
        {"A", [](auto& in, int pad) { in.PressPadButton(pad, 0); }, {0, 0, 0, 0, true}},
    };
    // One scene serves all the cases, unlike the keyboard test, because no preference changes
    // between them.
    Build({.device = Device::XboxController});
    const int pad = input.PlugController();
    for (const Case& c : cases) {
        c.act(input, pad);
        RunFrames(1);
        ExpectSent(c.want, c.what);
        for (const char* axis : {"RT", "LT", "LeftAnalogHorizontal"}) input.ClearAxis(axis);
        input.ReleasePadButton(pad, 0);
        input.ReleasePadButton(pad, 1);
        // An extra frame with everything released, so that the next case does not start from the
        // previous one's input.
        RunFrames(1);
    }
}

TEST_F(PlayerControlTest, ControllerYRespawnsEveryHeldFrameAndReturnOncePerPress) {
    Build({.device = Device::XboxController});
    const int pad = input.PlugController();
    input.PressPadButton(pad, 3);
    // The button acts while it is held, so five frames give five requests. The Return key below
    // acts only on the frame it goes down and gives one for the same five frames.
    RunFrames(5);
    EXPECT_EQ(respawns, 5);
    EXPECT_EQ(respawned, &control->gameObject()) << "the race puts this vehicle back";
    input.ReleasePadButton(pad, 3);
    RunFrames(2);
    EXPECT_EQ(respawns, 5);

    respawns = 0;
    // Changing the manager's field is enough to switch devices in the middle of play; nothing is
    // rebuilt.
    manager->inputDevice = Device::Keyboard;
    input.PressKey(KeyCode::Return);
    RunFrames(5);
    EXPECT_EQ(respawns, 1);
    input.ReleaseKey(KeyCode::Return);
    // A frame has to pass with the key up, or the second press would not count as a new one.
    RunFrames(1);
    input.PressKey(KeyCode::Return);
    RunFrames(1);
    EXPECT_EQ(respawns, 2);
}

TEST_F(PlayerControlTest, PauseIsAskedOncePerPressOnEitherDevice) {
    Build({.device = Device::XboxController});
    const int pad = input.PlugController();
    input.PressPadButton(pad, 7);
    RunFrames(4);
    EXPECT_EQ(pauses, 1) << "Start";
    manager->inputDevice = Device::Keyboard;
    input.PressKey(KeyCode::Escape);
    RunFrames(4);
    // The counter is not reset between the devices, so 2 means one request from each.
    EXPECT_EQ(pauses, 2) << "Escape";

    PlayerControl::raceManagerPause = nullptr;  // no race manager: ignored
    PlayerControl::raceManagerRespawn = nullptr;
    // Escape is still down from the previous step. Without a frame in which it is up, the next
    // press would not be a new one and the check would prove nothing about the empty hooks.
    input.ReleaseKey(KeyCode::Escape);
    RunFrames(1);
    input.PressKey(KeyCode::Escape);
    input.PressKey(KeyCode::Return);
    RunFrames(1);
    EXPECT_EQ(pauses, 2);
    EXPECT_EQ(respawns, 0);
}

TEST_F(PlayerControlTest, TheMobileReadingTakesTheAssignedButtonsOrTheTilt) {
    struct Case {
        const char* what;
        bool autoAcceleration;
        PlayerControl::MobileSteerType steer;
        std::function<void(game::MobileInput&, std::vector<UIButton*>&)> assign;
        Sent want;
    };
    using S = PlayerControl::MobileSteerType;
    // Touch steering is right minus left, here 0.75 - 0.25 = 0.5, and gives 0 unless both buttons
    // are assigned. Tilt passes through unclamped, so 1.4 stays 1.4 where the keyboard would stop
    // at 1.
    const std::vector<Case> cases = {
        {"nothing assigned", false, S::TouchSteer, [](auto&, auto&) {}, {0, 0, 0, 0, false}},
        {"both steer buttons",
         false,
         S::TouchSteer,
         [](auto& m, auto& b) {
             Fix(b[0], 0.75f), Fix(b[1], 0.25f);
             m.steerRight = b[0], m.steerLeft = b[1];
         },
         {0, 0, 0.5f, 0, false}},
        {"one steer button: no steer",
         false,
         S::TouchSteer,
         [](auto& m, auto& b) {
             Fix(b[0], 1.0f);
             m.steerRight = b[0];
         },
         {0, 0, 0, 0, false}},
        {"tilt, unscaled", false, S::TiltToSteer, [](auto&, auto&) {}, {0, 0, 1.4f, 0, false}},
        {"accelerate",
         false,
         S::TouchSteer,
         [](auto& m, auto& b) {
             Fix(b[0], 0.6f);
             m.accelerate = b[0];
         },
         {0.6f, 0, 0, 0, false}},
        {"accelerate and brake: brake wins",
         false,
         S::TouchSteer,
         [](auto& m, auto& b) {
             Fix(b[0], 1.0f), Fix(b[1], 0.3f);
             m.accelerate = b[0], m.brake = b[1];
         },
         {0, 0.3f, 0, 0, false}},
        {"auto-acceleration", true, S::TouchSteer, [](auto&, auto&) {}, {1, 0, 0, 0, false}},
        {"handbrake",
         false,
         S::TouchSteer,
         [](auto& m, auto& b) {
             Fix(b[0], 0.9f);
             m.handBrake = b[0];
         },
         {0, 0, 0, 0.9f, false}},
        {"nitro held",
         false,
         S::TouchSteer,
         [](auto& m, auto& b) {
             // The value is low but the button counts as pressed: nitro follows the pressed flag
             // and not the value.
             Fix(b[0], 0.1f, true);
             m.nitro = b[0];
         },
         {0, 0, 0, 0, true}},
    };
    for (const Case& c : cases) {
        eng::PreferenceStore::SetString("AutoAcceleration", c.autoAcceleration ? "True" : "False");
        Build({.type = PlayerControl::InputTypes::Mobile});
        std::vector<UIButton*> buttons;
        eng::Transform* canvas = Canvas();
        // Both buttons carry the same action and position, because only the slot they are assigned
        // to decides their role in this test.
        for (int i = 0; i < 2; ++i) buttons.push_back(AddButton(canvas, Action::Accelerate, {0.5f, 0.5f}));
        control->mobileSteerType = c.steer;
        // The tilt is set for each case, so the touch steering rows that expect 0 also show that
        // tilt is ignored there.
        input.SetTilt({1.4f, -0.2f, 0.0f});
        // Runs after Build, since each build creates a new manager with its own mobile slots.
        c.assign(manager->mobileInput, buttons);
        RunFrames(1);
        ExpectSent(c.want, c.what);
    }
}

// On a desktop the default input type must leave the keyboard in charge.
TEST_F(PlayerControlTest, AutomaticFollowsTheDeviceThePlayerUses) {
    Build({.type = PlayerControl::InputTypes::Automatic, .mobileControls = true});
    input.SetAxis("Vertical", 1);
    RunFrames(1);
    EXPECT_FALSE(control->UsesMobileReading()) << "no touch screen";
    EXPECT_EQ(drive->throttle, 1.0f);

    UIButton* accelerate = touchButtons[0];
    input.TouchDown(1, Centre(accelerate));  // the first finger shows a touch screen
    RunSeconds(1.0);
    EXPECT_TRUE(control->UsesMobileReading());
    // With the keyboard axis cleared, a full throttle can only come from the pedal under the
    // finger, which is still down.
    input.ClearAxis("Vertical");
    RunFrames(1);
    EXPECT_FLOAT_EQ(drive->throttle, 1.0f) << "from the on-screen pedal";

    // The finger is lifted before the key goes down, and the key is released before the next
    // touch, so at each step only one device is in use and the latest one decides.
    input.TouchUp(1);
    input.PressKey(KeyCode::S);
    RunFrames(1);
    EXPECT_FALSE(control->UsesMobileReading()) << "a key hands it back to the keyboard";
    input.ReleaseKey(KeyCode::S);
    input.TouchDown(2, Centre(accelerate));
    RunFrames(1);
    EXPECT_TRUE(control->UsesMobileReading()) << "and a touch takes it again";
}

TEST_F(PlayerControlTest, AutomaticOnATouchScreenStartsWithTheOnScreenControls) {
    // Set before the build, so that the very first frame already finds a touch screen. No finger
    // is needed, unlike in the test above.
    input.SetTouchScreenPresent(true);
    Build({.type = PlayerControl::InputTypes::Automatic, .mobileControls = true});
    EXPECT_TRUE(control->UsesMobileReading());
    // Both panels have an accelerator, so comparing the pointer shows which of them was wired.
    EXPECT_EQ(manager->mobileInput.accelerate, touchButtons[0]) << "the manager wired the touch panel";
}

TEST_F(PlayerControlTest, MobileAndAutomaticWireTheOnScreenControlsAndDesktopDoesNot) {
    using T = PlayerControl::InputTypes;
    for (T type : {T::Desktop, T::Mobile, T::Automatic}) {
        Build({.type = type, .mobileControls = true});
        // The slot must be filled for Mobile and Automatic and empty for Desktop, so one
        // comparison covers both outcomes. Build makes a new manager for each type, which keeps an
        // earlier wiring from counting.
        EXPECT_EQ(static_cast<bool>(manager->mobileInput.accelerate), type != T::Desktop)
            << static_cast<int>(type);
        EXPECT_EQ(mobile->playerControl == control, type != T::Desktop);
    }
}

TEST_F(PlayerControlTest, TheCarDrivesRespawnButtonRespawnsThePlayer) {
    Build({});
    game::CarMobileControls* screen = nullptr;
    eng::Button* click = nullptr;
    eng::GameObject* race = nullptr;
    // Added during play: the controls find the player's vehicle by its tag when clicked.
    race = eng::UIFactory::CreateObject("RaceButtons", Canvas("DriveControls"));
    UIButton* respawn = AddButton(&race->transform(), Action::Respawn, {0.5f, 0.2f});
    click = respawn->gameObject().AddComponent<eng::Button>();
    eng::GameObject* holder = eng::GameObject::Create("Holder");
    // The holder is switched off while the component is added and its fields are filled, so that
    // its startup waits for SetActive(true) and finds them set.
    holder->SetActive(false);
    screen = holder->AddComponent<game::CarMobileControls>();
    screen->raceButtons = race;
    // This scene simulates no touch screen, so the controls have to be told to show anyway.
    screen->showWithoutTouchScreen = true;
    holder->SetActive(true);
    RunFrames(1);
    // Presses the button component directly, without a finger. The request has to pass through the
    // on-screen controls to the player's vehicle and then to the race hook, which records the
    // vehicle it was given.
    click->Press();
    EXPECT_EQ(respawns, 1);
    EXPECT_EQ(respawned, &control->gameObject());
}

}  // namespace
