/*
 * Checks how keyboard, gamepad and on-screen controls are merged into one set of drive commands.
 * Build makes a scene with a reader that stores the commands at each physics step, and optionally
 * an input manager and the touch panels. A test then changes the simulated input, runs frames and
 * looks at the newest stored step. The controller type and the auto-acceleration preference are
 * not part of the scene, so tests set them through static calls and fields. Input must be followed
 * by a frame before its effect can be read.
 */
#include <functional>
#include <string>
#include <vector>

#include "ControlsTest.h"
#include "engine/ui/OnScreenStick.h"
#include "game/vehicles/CarDriveInput.h"

using eng::GamepadAxis;
using eng::KeyCode;
using game::CarDriveInput;
using game::CarMobileControls;
using game::DriveCommands;
using game::UIButton;
using Type = game::VehicleDriveSettings::MobileControllerType;
using Action = UIButton::ButtonAction;

namespace {

// A trigger's reading past its small dead zone, rescaled so a full pull still reads 1.
float Trigger(float pulled) {
    // A pull of 0.7 reads 0.65 / 0.95, about 0.684, and a pull of 1 reads exactly 1. Only valid
    // for pulls of at least 0.05, as smaller ones would come out negative here.
    return (pulled - 0.05f) / 0.95f;
}

// Reads the player's commands every physics step, as a car drive that nobody else drives does.
struct StepReader : eng::Behaviour {
    std::vector<DriveCommands> steps;
    void FixedUpdate() override { steps.push_back(CarDriveInput::Read()); }
};

class CarDriveInputTest : public controlstest::ControlsTest {
protected:
    // Every panel gets the two pedals. The other four buttons exist only on the touch screen panel
    // and stay null elsewhere.
    struct Panel {
        eng::GameObject* go = nullptr;
        UIButton *accelerate = nullptr, *brake = nullptr, *left = nullptr, *right = nullptr,
                 *handbrake = nullptr, *boost = nullptr;
    };
    // The scene: a step reader, and when asked an input manager and the four on-screen panels.
    void Build(bool withManager, bool withScreen) {
        LoadScene([&](eng::Scene&) {
            reader = eng::GameObject::Create("Truck")->AddComponent<StepReader>();
            if (withManager) {
                manager = eng::GameObject::Create("InputManager")->AddComponent<game::InputManager>();
                // Keeps detection from replacing the device that a test picks by hand.
                manager->autoDetectInputDevice = false;
            }
            // Without the screen, the panels, wheel and stick stay null, so tests that pass false
            // must not touch them.
            if (!withScreen) return;
            eng::Transform* canvas = Canvas("DriveControls");
            screen = canvas->gameObject().AddComponent<CarMobileControls>();
            // The index is the controller type's numeric value, which ties each panel to its type.
            // Tests rely on it when they use panels[0] for the touch screen and panels[1] for the
            // gyro.
            for (int t = 0; t < 4; ++t) {
                Panel& p = panels[t];
                p.go = eng::UIFactory::CreateObject("Panel" + std::to_string(t), canvas);
                eng::UIFactory::Stretch(p.go);
                screen->panels[static_cast<size_t>(t)] = p.go;
                p.accelerate = AddButton(&p.go->transform(), Action::Accelerate, {0.9f, 0.2f});
                p.brake = AddButton(&p.go->transform(), Action::Brake, {0.7f, 0.2f});
            }
            Panel& touch = panels[static_cast<int>(Type::TouchScreen)];
            touch.left = AddButton(&touch.go->transform(), Action::SteerLeft, {0.1f, 0.2f});
            touch.right = AddButton(&touch.go->transform(), Action::SteerRight, {0.3f, 0.2f});
            touch.handbrake = AddButton(&touch.go->transform(), Action::Handbrake, {0.7f, 0.5f});
            touch.boost = AddButton(&touch.go->transform(), Action::Nitro, {0.9f, 0.5f});
            eng::Transform* wheelPanel = &panels[static_cast<int>(Type::SteeringWheel)].go->transform();
            eng::Image* w = eng::UIFactory::CreateImage("Wheel", wheelPanel, eng::Color::white());
            eng::UIFactory::Place(&w->gameObject(), {0.2f, 0.3f}, {}, {300, 300});
            wheel = w->gameObject().AddComponent<game::steeringWheel>();
            eng::Transform* stickPanel = &panels[static_cast<int>(Type::Joystick)].go->transform();
            eng::Image* s = eng::UIFactory::CreateImage("Stick", stickPanel, eng::Color::white());
            eng::UIFactory::Place(&s->gameObject(), {0.2f, 0.3f}, {}, {300, 300});
            stick = s->gameObject().AddComponent<eng::OnScreenStick>();
            stick->range = 100.0f;
        });
        RunFrames(1);
    }
    // Needs at least one recorded step, because back() on an empty vector is undefined.
    const DriveCommands& Last() const { return reader->steps.back(); }
    // Holds a button long enough for its value to reach 1.
    void HoldFully(const UIButton* b, int finger) {
        // The finger stays down after the call. Tests that hold several buttons therefore give
        // each its own finger number, and lift one only when its button should let go.
        Hold(b, finger);
        RunSeconds(0.8);
    }

    StepReader* reader = nullptr;
    game::InputManager* manager = nullptr;
    CarMobileControls* screen = nullptr;
    Panel panels[4];
    game::steeringWheel* wheel = nullptr;
    eng::OnScreenStick* stick = nullptr;
};

TEST_F(CarDriveInputTest, WithoutAnInputManagerReadsTheKeyboardAndTheController) {
    Build(false, false);
    const int pad = input.PlugController();
    struct Case {
        const char* what;
        std::function<void()> act;
        DriveCommands want;
    };
    // Fields left out of an expected value keep their defaults, so each case also checks that its
    // input does not leak into the other commands.
    const std::vector<Case> cases = {
        {"up", [&] { input.SetAxis("Vertical", 1); }, {.throttle = 1}},
        {"down brakes", [&] { input.SetAxis("Vertical", -1); }, {.brake = 1}},
        {"left", [&] { input.SetAxis("Horizontal", -0.5f); }, {.steer = -0.5f}},
        {"space", [&] { input.SetAxis("Jump", 1); }, {.handbrake = 1}},
        {"shift", [&] { input.PressKey(KeyCode::LeftShift); }, {.boost = true}},
        {"right trigger",
         [&] { input.SetPadAxis(pad, GamepadAxis::RightTrigger, 0.7f); },
         {.throttle = Trigger(0.7f)}},
        {"both triggers: brake wins",
         [&] {
             // Full throttle is dropped completely, not reduced by the brake: the result is
             // throttle 0 and brake 0.35 / 0.95, about 0.368.
             input.SetPadAxis(pad, GamepadAxis::RightTrigger, 1);
             input.SetPadAxis(pad, GamepadAxis::LeftTrigger, 0.4f);
         },
         {.brake = Trigger(0.4f)}},
        {"up and the left trigger",
         [&] {
             // The same rule holds across devices, with the key asking for throttle and the pad
             // for brake.
             input.SetAxis("Vertical", 1);
             input.SetPadAxis(pad, GamepadAxis::LeftTrigger, 1);
         },
         {.brake = 1}},
        {"stick beats a lighter key",
         [&] {
             // The larger deflection wins whatever its sign, so 1 on the stick beats -0.3 on the
             // keys and the two are not added.
             input.SetAxis("Horizontal", -0.3f);
             input.SetPadAxis(pad, GamepadAxis::LeftX, 1);
         },
         {.steer = 1}},
        {"B", [&] { input.PressPadButton(pad, 1); }, {.handbrake = 1}},
        {"A", [&] { input.PressPadButton(pad, 0); }, {.boost = true}},
    };
    for (const Case& c : cases) {
        c.act();
        RunFrames(1);
        const DriveCommands& d = Last();
        EXPECT_FLOAT_EQ(d.throttle, c.want.throttle) << c.what;
        EXPECT_FLOAT_EQ(d.brake, c.want.brake) << c.what;
        EXPECT_NEAR(d.steer, c.want.steer, 1e-5f) << c.what;
        EXPECT_FLOAT_EQ(d.handbrake, c.want.handbrake) << c.what;
        EXPECT_EQ(d.boost, c.want.boost) << c.what;
        // Puts every input a case may have used back to rest and lets a frame pass. A leftover
        // brake would otherwise hide the throttle of the next case.
        for (const char* axis : {"Vertical", "Horizontal", "Jump"}) input.ClearAxis(axis);
        input.ReleaseKey(KeyCode::LeftShift);
        for (GamepadAxis a : {GamepadAxis::LeftX, GamepadAxis::LeftTrigger, GamepadAxis::RightTrigger})
            input.SetPadAxis(pad, a, 0);
        input.ReleasePadButton(pad, 0);
        input.ReleasePadButton(pad, 1);
        RunFrames(1);
    }
}

TEST_F(CarDriveInputTest, WithAnInputManagerReadsOnlyItsCurrentDevice) {
    Build(true, false);
    const int pad = input.PlugController();
    // The two devices ask for opposite things, full brake on the keys and throttle on the trigger,
    // so a mix of both would be noticed.
    input.SetAxis("Vertical", -1);
    input.SetPadAxis(pad, GamepadAxis::RightTrigger, 0.6f);
    manager->inputDevice = game::InputManager::InputDevice::Keyboard;
    RunFrames(1);
    EXPECT_EQ(Last().brake, 1.0f);
    EXPECT_EQ(Last().throttle, 0.0f);
    manager->inputDevice = game::InputManager::InputDevice::XboxController;
    RunFrames(1);
    EXPECT_EQ(Last().brake, 0.0f);
    EXPECT_FLOAT_EQ(Last().throttle, Trigger(0.6f));
    // The manager's own names are used, not the usual ones.
    manager->xboxControllerInput.verticalAxis = "LT";
    // The right trigger is still at 0.6. The left one, at 0.3, now serves as both vertical axis
    // and brake, and reads 0.25 / 0.95, about 0.263, as brake.
    input.SetPadAxis(pad, GamepadAxis::LeftTrigger, 0.3f);
    RunFrames(1);
    EXPECT_EQ(Last().throttle, 0.0f) << "LT now throttles and brakes: brake wins";
    EXPECT_FLOAT_EQ(Last().brake, Trigger(0.3f));
}

TEST_F(CarDriveInputTest, AutoAccelerationThrottlesUntilTheBrake) {
    Build(false, false);
    struct Case {
        const char* stored;  // null: never set
        float vertical;
        float wantThrottle, wantBrake;
    };
    // Only the exact text "True" turns it on: lower case "true" counts as off, like "False" or no
    // stored value. With it on, a vertical of -1 still gives brake 1 and throttle 0.
    const Case cases[] = {
        {"True", 0, 1, 0}, {"True", -1, 0, 1}, {"true", 0, 0, 0}, {"False", 0, 0, 0}, {nullptr, 0, 0, 0},
    };
    for (const Case& c : cases) {
        if (c.stored)
            eng::PreferenceStore::SetString("AutoAcceleration", c.stored);
        else
            eng::PreferenceStore::DeleteKey("AutoAcceleration");
        input.SetAxis("Vertical", c.vertical);
        RunFrames(1);
        EXPECT_EQ(Last().throttle, c.wantThrottle) << (c.stored ? c.stored : "absent") << " " << c.vertical;
        EXPECT_EQ(Last().brake, c.wantBrake) << (c.stored ? c.stored : "absent") << " " << c.vertical;
    }
}

TEST_F(CarDriveInputTest, EachControllerTypeSteersWithItsOwnControls) {
    input.SetTouchScreenPresent(true);
    Build(false, true);
    // Tilted to full left lock from the start. The touch screen case must still steer right, which
    // shows that the tilt is ignored until the gyro type is chosen.
    input.SetTilt({-0.45f, -0.9f, 0.0f});
    game::VehicleDriveSettings::mobileControllerType = Type::TouchScreen;
    RunFrames(1);
    HoldFully(panels[0].right, 1);
    EXPECT_FLOAT_EQ(Last().steer, 1.0f) << "touch screen: the steer buttons";
    Lift(1);
    // Gives the lifted button time to fall back to rest, so its steer cannot carry over into the
    // gyro case.
    RunSeconds(1.0);

    game::VehicleDriveSettings::mobileControllerType = Type::Gyro;
    RunFrames(2);
    EXPECT_FLOAT_EQ(Last().steer, -1.0f) << "gyro: full lock left at the full tilt";

    game::VehicleDriveSettings::mobileControllerType = Type::SteeringWheel;
    RunFrames(2);
    EXPECT_EQ(Last().steer, 0.0f) << "the tilt no longer steers";
    // The wheel is put into a held state through its fields instead of by a touch. An angle of 30
    // reads as 0.5, in line with 12 reading as 0.2 in the last test, so full lock is at 60.
    wheel->steeringWheelAngle = 30.0f;
    wheel->steeringWheelPressed = true;
    wheel->steeringWheelTouchPos = wheel->steeringWheelCenter + eng::Vector2{0, 100};
    wheel->steeringWheelTempAngle = 0.0f;
    RunFrames(2);
    EXPECT_FLOAT_EQ(Last().steer, 0.5f) << "steering wheel";
    wheel->steeringWheelPressed = false;
    RunFrames(5);

    game::VehicleDriveSettings::mobileControllerType = Type::Joystick;
    RunFrames(2);
    const eng::Vector2 c = Centre(stick);
    input.TouchDown(2, c);
    RunFrames(1);
    // 40 to the left on a range of 100 should land near -0.4, and the bounds below allow from -0.7
    // to -0.3.
    input.TouchMove(2, c + eng::Vector2{-40, 0});
    RunFrames(2);
    EXPECT_LT(Last().steer, -0.3f) << "joystick";
    EXPECT_GT(Last().steer, -0.7f);
}

TEST_F(CarDriveInputTest, PedalsHandbrakeAndBoostComeFromTheShownPanel) {
    input.SetTouchScreenPresent(true);
    Build(false, true);
    // The type is not set here, so the test depends on the touch screen being the one in force at
    // the start.
    const Panel& touch = panels[0];
    HoldFully(touch.accelerate, 1);
    EXPECT_FLOAT_EQ(Last().throttle, 1.0f);
    HoldFully(touch.boost, 2);
    EXPECT_TRUE(Last().boost);
    // Finger 1 is still on the accelerate button, so the throttle falls to 0 because of the brake
    // and not because of a release.
    HoldFully(touch.brake, 3);
    EXPECT_EQ(Last().throttle, 0.0f) << "brake wins over the accelerate button";
    EXPECT_FLOAT_EQ(Last().brake, 1.0f);
    HoldFully(touch.handbrake, 4);
    EXPECT_FLOAT_EQ(Last().handbrake, 1.0f);
}

TEST_F(CarDriveInputTest, AChangeOfTypeSteersWithTheNewControlsFromTheNextFrame) {
    input.SetTouchScreenPresent(true);
    Build(false, true);
    input.SetTilt({-0.6f, -0.8f, 0.0f});
    HoldFully(panels[0].right, 1);
    ASSERT_FLOAT_EQ(Last().steer, 1.0f);
    game::VehicleDriveSettings::mobileControllerType =
        Type::Gyro;  // from the settings screen, between frames
    // The count before the frame is the index of the first step recorded after the change.
    // Checking that step, not the last one, catches a steer that arrives one step late.
    const size_t before = reader->steps.size();
    RunFrames(1);
    // Guards the indexing below in case the frame ran no physics step.
    ASSERT_GT(reader->steps.size(), before);
    EXPECT_FLOAT_EQ(reader->steps[before].steer, -1.0f) << "the first step after the change tilts";
    EXPECT_TRUE(panels[1].go->activeSelf());
    EXPECT_FALSE(panels[0].go->activeSelf());
    // Finger 1 was never lifted, so the release can only come from the panel being hidden.
    EXPECT_FALSE(panels[0].right->buttonPressed) << "the hidden panel's button let go";
}

TEST_F(CarDriveInputTest, APhoneHeldFlatGoesStraight) {
    struct Case {
        float tilt, want;
    };
    // Steer grows evenly from the edge of the neutral zone, 0.08, to full lock at 0.45. A tilt of
    // 0.265 gives (0.265 - 0.08) / (0.45 - 0.08) = 0.185 / 0.37 = 0.5, and anything past 0.45 is
    // clamped to 1 with the sign kept.
    const Case cases[] = {
        {0.0f, 0.0f},   {0.05f, 0.0f},    {-0.07f, 0.0f},  // inside the neutral zone
        {0.265f, 0.5f}, {-0.265f, -0.5f},                  // half way to full lock
        {0.45f, 1.0f},  {1.5f, 1.0f},     {-3.0f, -1.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CarMobileControls::TiltSteer(c.tilt, 0.08f, 0.45f), c.want, 1e-5f) << c.tilt;
    // A reading that is not a number must steer straight, since it would otherwise spread into the
    // drive commands.
    EXPECT_EQ(CarMobileControls::TiltSteer(std::nanf(""), 0.08f, 0.45f), 0.0f);

    input.SetTouchScreenPresent(true);
    Build(false, true);
    game::VehicleDriveSettings::mobileControllerType = Type::Gyro;
    // The sideways part, 0.04, is inside the neutral zone. The pedal is held as well, to show that
    // the gyro panel is live and the zero steer is not just an absent panel.
    input.SetTilt({0.04f, -0.99f, 0.1f});
    RunFrames(1);
    HoldFully(panels[1].accelerate, 1);
    EXPECT_EQ(Last().steer, 0.0f);
    EXPECT_FLOAT_EQ(Last().throttle, 1.0f);
}

TEST_F(CarDriveInputTest, OnADesktopThePanelsStayHiddenAndReadNothing) {
    // No touch screen is reported this time, which is what keeps all four panels hidden, whatever
    // the controller type.
    Build(false, true);
    game::VehicleDriveSettings::mobileControllerType = Type::Gyro;
    input.SetTilt({-0.6f, -0.8f, 0.0f});
    RunFrames(2);
    for (const Panel& p : panels) EXPECT_FALSE(p.go->activeSelf());
    EXPECT_EQ(Last().steer, 0.0f) << "a desktop's tilt keys do not steer the truck";

    // Nothing but this flag changes, so the same tilt that was ignored above now gives full left
    // lock.
    screen->showWithoutTouchScreen = true;
    RunFrames(2);
    EXPECT_TRUE(panels[1].go->activeSelf());
    EXPECT_FLOAT_EQ(Last().steer, -1.0f);
}

TEST_F(CarDriveInputTest, AnyOnScreenSteerOverridesTheKeys) {
    input.SetTouchScreenPresent(true);
    Build(false, true);
    game::VehicleDriveSettings::mobileControllerType = Type::SteeringWheel;
    input.SetAxis("Horizontal", -1);
    RunFrames(2);
    EXPECT_EQ(Last().steer, -1.0f) << "the wheel at rest leaves the keys in charge";
    wheel->steeringWheelAngle = 12.0f;
    wheel->steeringWheelPressed = true;
    wheel->steeringWheelTouchPos = wheel->steeringWheelCenter + eng::Vector2{0, 100};
    RunFrames(2);
    // The keys still ask for -1, yet the smaller 0.2 from the wheel is used. This differs from
    // keys against the gamepad stick, where the larger deflection wins.
    EXPECT_FLOAT_EQ(Last().steer, 0.2f);
}

}  // namespace
