/*
 * Drives the interface from simulated devices. Each test changes the state of an InputDriver, then
 * runs a frame so that the event system reads it and passes the presses, moves, keys and text on
 * to the widgets; the checks follow that frame. One frame runs after the scene loads, before
 * positions are used.
 */
#include "UITestSupport.h"

#include "engine/input/InputDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UITheme.h"

using namespace eng;

// The event system reading the pointers from Input each frame, as in the game.
class InputFeed : public test::UITest {
protected:
    // The base constructor has already switched readsInput off for tests driven by hand, so it
    // must be switched on again here, after it.
    InputFeed() { events().readsInput = true; }
    InputDriver input;
};

TEST_F(InputFeed, AMouseClickReachesTheButtonUnderIt) {
    Button* b = nullptr;
    int clicks = 0;
    LoadScene([&](Scene&) {
        b = UIFactory::CreateButton("Start", MakeCanvas(), "START", UITheme::current().primary);
        b->onClick.AddListener([&] { ++clicks; });
    });
    RunFrames(1);
    input.MoveMouse(Centre(&b->gameObject()));
    input.PressMouseButton(0);
    RunFrames(1);
    EXPECT_EQ(clicks, 0) << "a click needs the release";
    EXPECT_TRUE(b->isPointerDown());
    input.ReleaseMouseButton(0);
    RunFrames(1);
    EXPECT_EQ(clicks, 1);
    RunFrames(1);
    EXPECT_TRUE(events().IsPointerOverGameObject());
    input.MoveMouse({2, 2});
    RunFrames(1);
    EXPECT_FALSE(events().IsPointerOverGameObject());
}

TEST_F(InputFeed, TwoFingersOperateTwoWidgetsAtOnce) {
    Button* nitro = nullptr;
    Slider* steer = nullptr;
    int boosts = 0;
    LoadScene([&](Scene&) {
        Transform* canvas = MakeCanvas();
        nitro = UIFactory::CreateButton("Nitro", canvas, "N", UITheme::current().primary);
        UIFactory::Place(&nitro->gameObject(), {1, 0}, {-100, 100}, {150, 150});
        nitro->onClick.AddListener([&] { ++boosts; });
        steer = UIFactory::CreateSlider("Steer", canvas, -1, 1, 0);
        UIFactory::Place(&steer->gameObject(), {0, 0}, {100, 100}, {600, 80}, {0, 0.5f});
    });
    RunFrames(1);
    const Rect track = steer->GetComponent<RectTransform>()->screenRect();
    input.TouchDown(1, {track.x + 20, track.center().y});
    input.TouchDown(2, Centre(&nitro->gameObject()));
    RunFrames(1);
    // The finger stops one pixel short of the right end, so on a slider from -1 to 1 the value is
    // checked as above 0.9, not as exactly 1.
    input.TouchMove(1, {track.xMax() - 1, track.center().y});
    RunFrames(1);
    // Finger 2 lifts while finger 1 is still dragging, so the click and the drag have to be
    // tracked per finger.
    input.TouchUp(2);
    RunFrames(1);
    EXPECT_EQ(boosts, 1);
    EXPECT_GT(steer->value(), 0.9f);
    input.TouchUp(1);
    RunFrames(2);
    EXPECT_FALSE(steer->isPointerDown());
}

TEST_F(InputFeed, TypingGoesIntoTheFocusedFieldWithinItsLimit) {
    InputField* f = nullptr;
    LoadScene([&](Scene&) { f = UIFactory::CreateInputField("Name", MakeCanvas(), "Your name"); });
    f->characterLimit = 6;
    RunFrames(1);
    input.TypeText("ignored");
    RunFrames(1);
    EXPECT_EQ(f->text(), "") << "not focused yet";
    input.TouchDown(1, Centre(&f->gameObject()));
    RunFrames(1);
    input.TouchUp(1);
    RunFrames(1);
    ASSERT_TRUE(f->isFocused());
    // Seven letters against a limit of six: the last "r" is dropped, and the Backspace below then
    // leaves "Crush".
    input.TypeText("Crusher");
    RunFrames(1);
    EXPECT_EQ(f->text(), "Crushe");
    input.PressKey(KeyCode::Backspace);
    RunFrames(1);
    input.ReleaseKey(KeyCode::Backspace);
    input.PressKey(KeyCode::Return);
    RunFrames(1);
    EXPECT_EQ(f->text(), "Crush");
    EXPECT_FALSE(f->isFocused()) << "Return ends a single-line edit";
}
