/*
 * Checks that named input actions turn key and gamepad states into values and into performed and
 * canceled callbacks. The driver sets the state of virtual devices, an enabled map picks it up
 * when a frame runs, and the test reads the action or counts its callbacks. Several tests guard
 * the pairing of presses with releases, even when the map is disabled under a held key. Others
 * cover composite directions, unknown names and paths, and maps that are switched off or destroyed
 * by their own callback or outlive their engine.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputDriver.h"
#include "tests/support/EngineTest.h"

using namespace eng;

namespace {

// The truck's controls: one map "Car" with a W/S/A/D direction and four buttons.
std::unique_ptr<InputActionAsset> BuildCarControls() {
    auto asset = std::make_unique<InputActionAsset>("Car Controls");
    InputActionMap& car = asset->AddMap("Car");
    // Analog mode leaves each axis as the plain difference of its two keys, so W with D gives (1,
    // 1). The composite's default mode would shorten that diagonal to length 1.
    car.AddAction("Direction", InputActionType::Value)
        .AddCompositeBinding("2DVector", CompositeMode::Analog)
        .With("Up", "<Keyboard>/w")
        .With("Down", "<Keyboard>/s")
        .With("Left", "<Keyboard>/a")
        .With("Right", "<Keyboard>/d");
    car.AddAction("Reset").AddBinding("<Keyboard>/r");
    car.AddAction("Brake").AddBinding("<Keyboard>/space");
    car.AddAction("NOS").AddBinding("<Keyboard>/shift");
    car.AddAction("HandBrake").AddBinding("<Keyboard>/ctrl");
    return asset;
}

class ActionMapTest : public test::EngineTest {
protected:
    // The order of the members matters: car refers into the asset, so asset is declared first and
    // built first. The lookup result is dereferenced unchecked, so the name must match the one
    // used in BuildCarControls.
    ActionMapTest() : asset(BuildCarControls()), car(*asset->FindActionMap("Car")) {}

    // Counts press (performed) and release (canceled) of an action.
    struct Counter {
        int presses = 0, releases = 0;
        InputAction* action = nullptr;
        // Ids of the performed and the canceled callback, in that order, kept so that Detach
        // removes just these two.
        int ids[2] = {0, 0};
        // The lambdas capture this, so a counter has to stay alive and at the same address for as
        // long as callbacks can still arrive.
        void Attach(InputAction& a) {
            action = &a;
            ids[0] = a.OnPerformed([this](const InputAction::CallbackContext&) { ++presses; });
            ids[1] = a.OnCanceled([this](const InputAction::CallbackContext&) { ++releases; });
        }
        void Detach() {
            if (!action) return;
            action->RemoveCallback(ids[0]);
            action->RemoveCallback(ids[1]);
        }
    };

    InputDriver input;
    std::unique_ptr<InputActionAsset> asset;
    InputActionMap& car;
};

TEST_F(ActionMapTest, ButtonsReportPressOnceAndReleaseOnce) {
    car.Enable();
    struct Case {
        const char* action;
        KeyCode key;
    };
    // NOS and HandBrake are listed once for each side of the keyboard, because their shift and
    // ctrl bindings must answer to either key.
    for (Case c : {Case{"Reset", KeyCode::R}, Case{"Brake", KeyCode::Space}, Case{"NOS", KeyCode::LeftShift},
                   Case{"NOS", KeyCode::RightShift}, Case{"HandBrake", KeyCode::LeftControl},
                   Case{"HandBrake", KeyCode::RightControl}}) {
        InputAction* a = car.FindAction(c.action);
        ASSERT_NE(a, nullptr);
        Counter n;
        n.Attach(*a);
        input.PressKey(c.key);
        // Three frames with the key held show that a press is reported once and not again in each
        // frame.
        RunFrames(3);
        EXPECT_EQ(n.presses, 1) << c.action << " " << KeyCodeName(c.key);
        EXPECT_EQ(n.releases, 0) << c.action;
        EXPECT_EQ(a->ReadFloat(), 1.0f) << c.action;
        EXPECT_TRUE(a->IsPressed());
        input.ReleaseKey(c.key);
        RunFrames(1);
        EXPECT_EQ(n.releases, 1) << c.action;
        EXPECT_TRUE(a->WasReleasedThisFrame());
        EXPECT_EQ(a->ReadFloat(), 0.0f) << c.action;
        RunFrames(2);
        EXPECT_EQ(n.presses, 1) << c.action;
        EXPECT_EQ(n.releases, 1) << c.action;
        // The counter dies at the end of this pass while the action lives on. Without this call,
        // the second NOS case would also run the first one's lambdas, which point at a dead
        // object.
        n.Detach();
    }
}

TEST_F(ActionMapTest, DirectionIsAnAnalogVectorOfWasdNotNormalised) {
    car.Enable();
    InputAction& dir = *car.FindAction("Direction");
    struct Case {
        std::vector<KeyCode> keys;
        Vector2 expected;
    };
    const std::vector<Case> cases = {
        {{}, {0, 0}},
        {{KeyCode::W}, {0, 1}},
        {{KeyCode::S}, {0, -1}},
        {{KeyCode::A}, {-1, 0}},
        {{KeyCode::W, KeyCode::D}, {1, 1}},  // analog mode: per-axis difference, no normalising
        {{KeyCode::W, KeyCode::S}, {0, 0}},
        {{KeyCode::A, KeyCode::D, KeyCode::S}, {0, -1}},
    };
    for (const Case& c : cases) {
        for (KeyCode k : c.keys) input.PressKey(k);
        RunFrames(1);
        EXPECT_EQ(dir.ReadVector2(), c.expected);
        // Letting the keys go and running a frame brings the direction back to zero, so one case
        // does not leak into the next.
        for (KeyCode k : c.keys) input.ReleaseKey(k);
        RunFrames(1);
    }
}

TEST_F(ActionMapTest, NormalisedCompositeModeNormalisesDiagonals) {
    InputActionMap map("Menu");
    // No mode is given, so the default applies and normalises: (1, 1) becomes 1/sqrt(2), about
    // 0.7071, on each axis. Two parts are enough here, as Down and Left are not pressed.
    map.AddAction("Move", InputActionType::Value)
        .AddCompositeBinding("2DVector")
        .With("Up", "<Keyboard>/upArrow")
        .With("Right", "<Keyboard>/rightArrow");
    map.Enable();
    input.PressKey(KeyCode::UpArrow);
    input.PressKey(KeyCode::RightArrow);
    RunFrames(1);
    Vector2 v = map.FindAction("Move")->ReadVector2();
    EXPECT_NEAR(v.x, 0.70710678f, 1e-5f);
    EXPECT_NEAR(v.y, 0.70710678f, 1e-5f);
}

TEST_F(ActionMapTest, DisablingWhileHeldDeliversRelease) {
    car.Enable();
    Counter nos, dir;
    nos.Attach(*car.FindAction("NOS"));
    dir.Attach(*car.FindAction("Direction"));
    input.PressKey(KeyCode::LeftShift);
    input.PressKey(KeyCode::W);
    RunFrames(2);
    EXPECT_EQ(nos.presses, 1);
    // Disable delivers the outstanding releases itself and resets the values: the checks below
    // pass with no frame run in between.
    car.Disable();
    EXPECT_EQ(nos.releases, 1);
    EXPECT_EQ(dir.releases, 1);
    EXPECT_EQ(car.FindAction("NOS")->ReadFloat(), 0.0f);
    EXPECT_EQ(car.FindAction("Direction")->ReadVector2(), Vector2{});
    // Released while disabled: nothing more arrives.
    input.ReleaseKey(KeyCode::LeftShift);
    RunFrames(2);
    EXPECT_EQ(nos.releases, 1);
    EXPECT_EQ(nos.presses, 1);
}

TEST_F(ActionMapTest, PressesAndReleasesStayPairedAcrossRepeatedDisables) {
    // The truck's nitro multiplies on press and divides on release; the map is switched off at every
    // countdown tick while the player may hold the key.
    InputAction& nos = *car.FindAction("NOS");
    int applied = 0;
    // Stands for the multiplied state: up by one on a press, down by one on a release. A lost
    // release would leave it at 1 and let it grow with each tick.
    nos.OnPerformed([&](const InputAction::CallbackContext&) { ++applied; });
    nos.OnCanceled([&](const InputAction::CallbackContext&) { --applied; });
    input.PressKey(KeyCode::LeftShift);
    // The key stays down through all five rounds. The checks allow 0 or 1 while the map is
    // enabled, but after Disable the sum has to be back at 0.
    for (int tick = 0; tick < 5; ++tick) {
        car.Enable();
        RunFrames(2);
        EXPECT_GE(applied, 0);
        EXPECT_LE(applied, 1);
        car.Disable();
        EXPECT_EQ(applied, 0) << "tick " << tick;
    }
    // A key held through enabling counts only after it is pressed again.
    car.Enable();
    RunFrames(2);
    EXPECT_EQ(applied, 0);
    // The key has to be seen up in one frame and down in a later one, hence a frame after each
    // change.
    input.ReleaseKey(KeyCode::LeftShift);
    RunFrames(1);
    input.PressKey(KeyCode::LeftShift);
    RunFrames(1);
    EXPECT_EQ(applied, 1);
}

TEST_F(ActionMapTest, DirectionReportsItsCurrentStateWhenEnabled) {
    input.PressKey(KeyCode::D);
    // This frame lets the driver's key press register as held before the map is enabled.
    RunFrames(1);
    Vector2 seen;
    int performed = 0;
    InputAction& dir = *car.FindAction("Direction");
    dir.OnPerformed([&](const InputAction::CallbackContext& ctx) {
        ++performed;
        seen = ctx.ReadVector2();
    });
    car.Enable();
    // Unlike a held button, a Value action reports a state it finds on enabling. The callback
    // comes from within Enable, as no frame has run since.
    EXPECT_EQ(performed, 1);
    EXPECT_EQ(seen, (Vector2{1, 0}));
    EXPECT_EQ(dir.ReadVector2(), (Vector2{1, 0}));
}

TEST_F(ActionMapTest, MissingNamesAreErrorsThatNameThem) {
    LogCapture log;
    EXPECT_EQ(car.FindAction("Boost"), nullptr);
    EXPECT_TRUE(log.contains("Boost"));
    EXPECT_TRUE(log.contains("Car"));
    EXPECT_EQ(asset->FindActionMap("Truck"), nullptr);
    EXPECT_TRUE(log.contains("Truck"));
    // The slash parts the map from the action, so this looks for Jump in Car. A bare name, as in
    // the last check, is found without naming a map.
    EXPECT_EQ(asset->FindAction("Car/Jump"), nullptr);
    EXPECT_TRUE(log.contains("Jump"));
    EXPECT_EQ(log.countOf(LogLevel::Error), 3);
    EXPECT_NE(asset->FindAction("Car/Brake"), nullptr);
    EXPECT_NE(asset->FindAction("HandBrake"), nullptr);
}

TEST_F(ActionMapTest, UnknownBindingPathsAreLoggedAndSkipped) {
    LogCapture log;
    InputActionMap map("M");
    // The bad path is reported as soon as it is added, before the map is enabled, and the chain
    // goes on, so X still gets its second binding.
    map.AddAction("X").AddBinding("<Keyboard>/notakey").AddBinding("<Keyboard>/x");
    EXPECT_TRUE(log.contains("notakey"));
    map.Enable();
    input.PressKey(KeyCode::X);
    RunFrames(1);
    EXPECT_TRUE(map.FindAction("X")->IsPressed());
}

TEST_F(ActionMapTest, ACallbackMayDisableOrDestroyItsMap) {
    car.Enable();
    car.FindAction("Brake")->OnPerformed([&](const InputAction::CallbackContext&) { car.Disable(); });
    Counter nos;
    nos.Attach(*car.FindAction("NOS"));
    input.PressKey(KeyCode::Space);
    input.PressKey(KeyCode::LeftShift);
    RunFrames(2);
    EXPECT_FALSE(car.enabled());
    // NOS may or may not have been pressed before Brake's callback switched the map off. Either
    // outcome is accepted as long as the counts match, such as 0 and 0 or 1 and 1.
    EXPECT_EQ(nos.presses, nos.releases);

    auto other = BuildCarControls();
    InputActionMap* map = other->FindActionMap("Car");
    // The callback frees the asset together with the map and the action that are calling it, so
    // their code must not touch them once it returns. The raw map pointer dangles from then on and
    // is not used again.
    map->FindAction("Reset")->OnPerformed([&](const InputAction::CallbackContext&) { other.reset(); });
    map->Enable();
    input.PressKey(KeyCode::R);
    RunFrames(2);
    EXPECT_EQ(other, nullptr);
}

TEST_F(ActionMapTest, GamepadBindingsReadTheVirtualPad) {
    InputActionMap map("Pad");
    map.AddAction("Jump").AddBinding("<Gamepad>/buttonSouth");
    map.AddAction("Move", InputActionType::Value).AddBinding("<Gamepad>/leftStick");
    map.AddAction("Gas", InputActionType::Value).AddBinding("<Gamepad>/rightTrigger");
    map.Enable();
    // The pad is plugged in after the map was enabled, so the bindings have to find a device that
    // arrives later.
    const int pad = input.PlugController();
    input.PressPadButton(pad, 0);
    // Only the X axis is moved, so Y stays 0, and the half deflection is expected back unscaled.
    input.SetPadAxis(pad, GamepadAxis::LeftX, 0.5f);
    input.SetPadAxis(pad, GamepadAxis::RightTrigger, 0.75f);
    RunFrames(1);
    EXPECT_TRUE(map.FindAction("Jump")->WasPressedThisFrame());
    EXPECT_EQ(map.FindAction("Move")->ReadVector2(), (Vector2{0.5f, 0}));
    EXPECT_EQ(map.FindAction("Gas")->ReadFloat(), 0.75f);
}

TEST(ActionMapLifetimeTest, AMapOutlivingItsEngineIsHarmless) {
    // Declared outside the block, so the engine and the driver go away while the map is still
    // enabled and W is still held.
    auto asset = BuildCarControls();
    {
        Engine engine;
        InputDriver d;
        asset->FindActionMap("Car")->Enable();
        d.PressKey(KeyCode::W);
        engine.RunFrames(1);
        EXPECT_EQ(asset->FindAction("Direction")->ReadVector2(), (Vector2{0, 1}));
    }
    // The engine's end has already switched the map off. The Disable that follows finds it off,
    // and the checks show that Enable cannot turn it on again.
    EXPECT_FALSE(asset->FindActionMap("Car")->enabled());
    asset->FindActionMap("Car")->Disable();
    asset->FindActionMap("Car")->Enable();  // no engine: logged, stays off
    EXPECT_FALSE(asset->FindActionMap("Car")->enabled());
}

}  // namespace
