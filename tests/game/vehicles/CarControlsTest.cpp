/*
 * Drives the generated car action map through a simulated keyboard and checks what its readers
 * see. Each test builds its own controls, enables the map, presses keys on the fixture's input and
 * runs frames so that the change reaches the actions. Direction is polled as a vector, while the
 * buttons arrive through a receiver that keeps events as text, so order and repeats can be
 * compared exactly.
 */
#include <string>
#include <vector>

#include "ControlsTest.h"
#include "engine/core/Log.h"
#include "game/vehicles/CarControls.h"

using eng::KeyCode;
using game::CarActions;
using game::CarControls;
using Context = eng::InputAction::CallbackContext;

namespace {

// Writes down every event it hears as "Action:phase".
struct Receiver : CarActions::ICarActions {
    std::vector<std::string> heard;
    void Note(const char* action, const Context& c) {
        // A phase other than started and performed is written as canceled, so an unexpected one
        // would show up under that name.
        const char* phase = c.phase == eng::InputActionPhase::Started     ? "started"
                            : c.phase == eng::InputActionPhase::Performed ? "performed"
                                                                          : "canceled";
        heard.push_back(std::string(action) + ":" + phase);
    }
    void OnDirection(const Context& c) override { Note("Direction", c); }
    void OnReset(const Context& c) override { Note("Reset", c); }
    void OnBrake(const Context& c) override { Note("Brake", c); }
    void OnNOS(const Context& c) override { Note("NOS", c); }
    void OnHandBrake(const Context& c) override { Note("HandBrake", c); }
};

class CarControlsTest : public controlstest::ControlsTest {};

TEST_F(CarControlsTest, BuildsTheCarMapWithItsFiveActionsAndNoErrors) {
    eng::LogCapture log;
    CarControls controls;
    EXPECT_EQ(controls.asset().name(), "Car Controls");
    CarActions car = controls.Car();
    ASSERT_NE(car.Get(), nullptr);
    EXPECT_EQ(car.Get()->name(), "Car");
    // These asserts stop the test before the type checks below dereference a null action.
    for (eng::InputAction* a : {car.Direction(), car.Reset(), car.Brake(), car.NOS(), car.HandBrake()})
        ASSERT_NE(a, nullptr);
    EXPECT_EQ(car.Direction()->type(), eng::InputActionType::Value);
    EXPECT_EQ(car.Brake()->type(), eng::InputActionType::Button);
    EXPECT_EQ(log.countOf(eng::LogLevel::Error), 0);
    EXPECT_FALSE(car.enabled()) << "its owner enables it while it drives";
}

TEST_F(CarControlsTest, DirectionIsTheUnnormalisedDifferenceOfWasd) {
    CarControls controls;
    CarActions car = controls.Car();
    car.Enable();
    struct Case {
        std::vector<KeyCode> held;
        eng::Vector2 want;
    };
    // W with D must give (1, 1), about 1.41 long, and opposite keys must cancel to zero.
    const std::vector<Case> cases = {
        {{KeyCode::W}, {0, 1}},
        {{KeyCode::S}, {0, -1}},
        {{KeyCode::W, KeyCode::D}, {1, 1}},  // analog: a diagonal is not shortened
        {{KeyCode::A, KeyCode::S}, {-1, -1}},
        {{KeyCode::W, KeyCode::S}, {0, 0}},
        {{KeyCode::UpArrow}, {0, 0}},  // the arrows are not part of this map
    };
    for (const Case& c : cases) {
        for (KeyCode k : c.held) input.PressKey(k);
        RunFrames(1);
        EXPECT_EQ(car.Direction()->ReadVector2(), c.want) << c.held.size() << " keys";
        // Released keys need a frame of their own before the next case. If W from the first case
        // were still down, S in the second would read (0, 0) instead of (0, -1).
        for (KeyCode k : c.held) input.ReleaseKey(k);
        RunFrames(1);
    }
}

TEST_F(CarControlsTest, ADirectionHeldBeforeEnablingCountsAtOnce) {
    CarControls controls;
    CarActions car = controls.Car();
    input.PressKey(KeyCode::D);
    RunFrames(1);
    car.Enable();
    // Read with no frame after enabling, so the key already down has to be picked up by Enable
    // itself.
    EXPECT_EQ(car.Direction()->ReadVector2(), (eng::Vector2{1, 0}));
}

TEST_F(CarControlsTest, ButtonsReachTheReceiversOnPressAndRelease) {
    CarControls controls;
    CarActions car = controls.Car();
    Receiver r;
    car.AddCallbacks(r);
    car.AddCallbacks(r);  // twice: still heard once
    car.Enable();
    struct Case {
        KeyCode key;
        const char* action;
    };
    const Case cases[] = {{KeyCode::R, "Reset"},
                          {KeyCode::Space, "Brake"},
                          {KeyCode::LeftShift, "NOS"},
                          {KeyCode::RightShift, "NOS"},
                          {KeyCode::LeftControl, "HandBrake"},
                          {KeyCode::RightControl, "HandBrake"}};
    for (const Case& c : cases) {
        r.heard.clear();
        input.PressKey(c.key);
        // The key is held for two frames on purpose. The exact list below then also proves that a
        // held button does not repeat its performed event.
        RunFrames(2);
        input.ReleaseKey(c.key);
        RunFrames(1);
        const std::string a = c.action;
        EXPECT_EQ(r.heard, (std::vector<std::string>{a + ":started", a + ":performed", a + ":canceled"}))
            << eng::KeyCodeName(c.key);
    }
    // One removal has to be enough even though the receiver was added twice.
    car.RemoveCallbacks(r);
    r.heard.clear();
    input.PressKey(KeyCode::R);
    RunFrames(1);
    EXPECT_TRUE(r.heard.empty()) << "removed";
}

// A truck switched off at a countdown tick with nitro held must hear the release, or its nitro
// multipliers would compound.
TEST_F(CarControlsTest, DisablingWhileNitroIsHeldDeliversItsRelease) {
    CarControls controls;
    CarActions car = controls.Car();
    Receiver r;
    car.SetCallbacks(&r);
    car.Enable();
    input.PressKey(KeyCode::LeftShift);
    RunFrames(1);
    // Forgets the started and performed events of the press, leaving only what Disable sends.
    r.heard.clear();
    car.Disable();
    // No frame runs after Disable, so the cancel must be delivered inside that call.
    EXPECT_EQ(r.heard, (std::vector<std::string>{"NOS:canceled"}));
    EXPECT_FALSE(car.enabled());
}

}  // namespace
