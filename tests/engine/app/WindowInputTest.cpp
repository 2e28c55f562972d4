/*
 * Plays the game in its real window with made-up SDL events and checks that the widgets and Input
 * respond. Play registers a scene holding the widgets and a Hand, then calls Application::Run,
 * which returns once the Hand has used up its steps and quit. One step runs per frame, so a step
 * that looks at a result must come after the one that pushed the event. Steps store what they saw
 * in Seen, and the expectations read it after the run.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITheme.h"
#include "tests/support/TempDir.h"

using namespace eng;

namespace {

constexpr int kWidth = 640, kHeight = 360;

// A player's hand on the real window: each frame's Update runs the next step, which pushes SDL
// events into the queue the window loop polls before the following frame, or looks at the result.
// When the steps run out it quits the game.
class Hand : public Behaviour {
public:
    // Filled by the script while the scene is being built, so the list is complete before the
    // first Update.
    std::vector<std::function<void()>> steps;
    void Update() override {
        if (next_ < steps.size())
            steps[next_++]();
        else
            Application::Quit(0);
    }

private:
    size_t next_ = 0;
};

SDL_Window* GameWindow() {
    // Finds the window through the GL context current on this thread, so it is of use only from
    // steps, while the game is running.
    return SDL_GL_GetCurrentWindow();
}

// Where an element's centre (or a point across it, 0..1) is in window coordinates: y down from the top.
SDL_Point WindowPoint(const GameObject* go, float across = 0.5f) {
    // Brings the layout up to date first, so the rectangle read next is the current one even if
    // nothing has been drawn since a change.
    UISystem::Get().UpdateLayout();
    const Rect r = go->GetComponent<RectTransform>()->screenRect();
    int w = 0, h = 0;
    SDL_GetWindowSize(GameWindow(), &w, &h);
    // Screen rectangles count y from the bottom and SDL from the top, hence the flip: in a window
    // 360 high, a centre at y 300 becomes 60. With x 20, width 200 and across 0.1, the point is at
    // x 40.
    return {static_cast<int>(r.x + r.width * across), h - static_cast<int>(r.center().y)};
}

void Push(SDL_Event& e) {
    e.common.timestamp = SDL_GetTicks();
    // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
    // number on failure, so only 1 will do. A failed ASSERT leaves just this helper; the step that
    // called it goes on.
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

void MouseMove(SDL_Point p) {
    // Remembers the last position between calls, because a motion event carries the distance moved
    // as well as the place. The first move is measured from (0, 0).
    static SDL_Point last{0, 0};
    SDL_Event e;
    // SDL_Event is a union, so all of it is cleared before the fields of one event type are set;
    // those not set here are then zero and not leftovers from the stack.
    std::memset(&e, 0, sizeof e);
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(GameWindow());
    e.motion.x = p.x;
    e.motion.y = p.y;
    e.motion.xrel = p.x - last.x;
    e.motion.yrel = p.y - last.y;
    last = p;
    Push(e);
}

void MouseButton(SDL_Point p, bool down) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = SDL_GetWindowID(GameWindow());
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = p.x;
    e.button.y = p.y;
    Push(e);
}

void Key(SDL_Keycode sym, bool down) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = SDL_GetWindowID(GameWindow());
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    // Key code and scancode are both filled in, so the event is complete whichever of the two the
    // receiver looks at.
    e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    Push(e);
}

void Type(const char* utf8) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_TEXTINPUT;
    e.text.windowID = SDL_GetWindowID(GameWindow());
    // Copies at most one byte less than the array holds. The rest was zeroed above, so the text
    // stays terminated even if it had to be cut.
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    Push(e);
}

// What the hand saw while it played.
struct Seen {
    int clicks = 0;
    bool hoveredBeforePress = false;
    bool pressedWhileHeld = false;
    bool clickWaitedForRelease = false;
    // Starts true because the test expects false. The other fields likewise start at values that
    // fail their checks, so a script whose steps never ran cannot pass.
    bool toggleOn = true;
    float sliderValue = 0.0f;
    bool spaceDown = false, spaceHeld = false, spaceUp = false, jumpDown = false;
    float horizontalRaw = 0.0f;
    std::string typed;
};

class WindowInput : public ::testing::Test {
protected:
    static constexpr const char* kScene = "Window Input Test";

    // Runs the game in its window on a scene with a button, a toggle, a slider and a text field,
    // while `script(widgets, steps)` plays the hand.
    struct Widgets {
        Button* button = nullptr;
        Toggle* toggle = nullptr;
        Slider* slider = nullptr;
        InputField* field = nullptr;
    };
    int Play(const std::function<void(Widgets&, std::vector<std::function<void()>>&)>& script) {
        // The builder runs later, inside Application::Run, and keeps its own copy of script.
        SceneManager::Register(kScene, [&, script](Scene&) {
            Transform* canvas = &UIFactory::CreateCanvas("Canvas")->transform();
            widgets_.button = UIFactory::CreateButton("Button", canvas, "SELECT", UITheme::current().primary);
            UIFactory::Place(&widgets_.button->gameObject(), {0, 1}, {60, -60}, {400, 120}, {0, 1});
            widgets_.button->onClick.AddListener([this] { ++seen.clicks; });
            widgets_.toggle = UIFactory::CreateToggle("Toggle", canvas, "Dust", true);
            UIFactory::Place(&widgets_.toggle->gameObject(), {0, 1}, {60, -240}, {400, 80}, {0, 1});
            widgets_.slider = UIFactory::CreateSlider("Slider", canvas, 0.0f, 1.0f, 0.5f);
            UIFactory::Place(&widgets_.slider->gameObject(), {0, 1}, {60, -380}, {600, 80}, {0, 1});
            widgets_.field = UIFactory::CreateInputField("Field", canvas, "Name");
            UIFactory::Place(&widgets_.field->gameObject(), {1, 1}, {-60, -60}, {600, 100}, {1, 1});
            Hand* hand = GameObject::Create("Hand")->AddComponent<Hand>();
            // Steps hold a reference to widgets_, a member of the fixture, so it outlives this
            // builder and is still there when they run.
            script(widgets_, hand->steps);
        });
        // dir and size are named variables because argv holds just their c_str() pointers, which
        // must stay valid until Run returns.
        const std::string dir = data_.path().string();
        const std::string size = std::to_string(kWidth) + "x" + std::to_string(kHeight);
        // The time limit only stops a broken run; the hand quits after its last step.
        const char* argv[] = {"dustbowl", "--scene", kScene, "--size", size.c_str(), "--seconds", "20", "--data-dir",
                              dir.c_str()};
        return Application::Run(static_cast<int>(std::size(argv)), argv);
    }

    Seen seen;

private:
    Widgets widgets_;
    test::TempDir data_;
};

TEST_F(WindowInput, MouseEventsFromTheWindowOperateTheWidgets) {
    const int status = Play([this](Widgets& w, std::vector<std::function<void()>>& steps) {
        // Adds steps that do nothing, so the game gets whole frames to take in the events already
        // pushed.
        auto wait = [&](int frames) {
            for (int i = 0; i < frames; ++i) steps.emplace_back([] {});
        };
        // Move onto the button, hold it a while, let go.
        steps.emplace_back([&w] { MouseMove(WindowPoint(&w.button->gameObject())); });
        wait(2);
        steps.emplace_back([this, &w] {
            seen.hoveredBeforePress = w.button->isPointerInside();
            MouseButton(WindowPoint(&w.button->gameObject()), true);
        });
        wait(5);
        // After five more frames with the mouse button down, the widget must still show pressed
        // and have counted no click; the release pushed here is what completes it.
        steps.emplace_back([this, &w] {
            seen.pressedWhileHeld = w.button->currentSelectionState() == SelectionState::Pressed;
            seen.clickWaitedForRelease = seen.clicks == 0;
            MouseButton(WindowPoint(&w.button->gameObject()), false);
        });
        wait(2);
        // Click the toggle.
        steps.emplace_back([&w] {
            MouseMove(WindowPoint(&w.toggle->gameObject(), 0.1f));
            MouseButton(WindowPoint(&w.toggle->gameObject(), 0.1f), true);
        });
        wait(2);
        steps.emplace_back([&w] { MouseButton(WindowPoint(&w.toggle->gameObject(), 0.1f), false); });
        wait(2);
        // Drag the slider's handle from the middle to the far right.
        steps.emplace_back([&w] {
            // The slider was created at 0.5 of its range from 0 to 1, so its middle is where the
            // handle is.
            MouseMove(WindowPoint(&w.slider->gameObject(), 0.5f));
            MouseButton(WindowPoint(&w.slider->gameObject(), 0.5f), true);
        });
        // One move per frame, as in a real drag. The step copies t, since the loop variable is
        // gone by the time the step runs.
        for (float t : {0.6f, 0.75f, 0.9f, 0.99f})
            steps.emplace_back([&w, t] { MouseMove(WindowPoint(&w.slider->gameObject(), t)); });
        steps.emplace_back([&w] { MouseButton(WindowPoint(&w.slider->gameObject(), 0.99f), false); });
        wait(2);
        // A click whose press and release both land between two frames still counts.
        steps.emplace_back([&w] {
            MouseMove(WindowPoint(&w.button->gameObject()));
            MouseButton(WindowPoint(&w.button->gameObject()), true);
            MouseButton(WindowPoint(&w.button->gameObject()), false);
        });
        wait(1);
        steps.emplace_back([this, &w] {
            seen.toggleOn = w.toggle->isOn();
            seen.sliderValue = w.slider->value();
        });
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(seen.hoveredBeforePress) << "moving onto the button hovers it";
    EXPECT_TRUE(seen.pressedWhileHeld) << "a held button shows pressed";
    EXPECT_TRUE(seen.clickWaitedForRelease);
    // The press on the button and the release much later make one click, the press and release
    // pushed in a single step the other. Fewer would mean the quick one was lost between two
    // polls.
    EXPECT_EQ(seen.clicks, 2) << "the held click and the quick one";
    EXPECT_FALSE(seen.toggleOn) << "clicking the toggle switches it off";
    EXPECT_GT(seen.sliderValue, 0.9f) << "dragging the handle right moves the slider";
}

TEST_F(WindowInput, KeysAndTypingFromTheWindowReachTheGame) {
    const int status = Play([this](Widgets& w, std::vector<std::function<void()>>& steps) {
        steps.emplace_back([] { Key(SDLK_SPACE, true); });
        steps.emplace_back([this] {
            seen.spaceDown = Input::GetKeyDown(KeyCode::Space);
            // Jump is asked in the same frame as the key itself, so this also checks that Space is
            // bound to that button.
            seen.jumpDown = Input::GetButtonDown("Jump");
            Key(SDLK_RIGHT, true);
        });
        steps.emplace_back([this] {
            // This is the second frame with Space down: it still counts as held, but GetKeyDown
            // was true just for the first.
            seen.spaceHeld = Input::GetKey(KeyCode::Space) && !Input::GetKeyDown(KeyCode::Space);
            // The right arrow pushed one step earlier drives the raw axis straight to 1, without
            // smoothing.
            seen.horizontalRaw = Input::GetAxisRaw("Horizontal");
            // Both keys are let go here, so neither is still down while the text field is used.
            Key(SDLK_SPACE, false);
            Key(SDLK_RIGHT, false);
        });
        steps.emplace_back([this] { seen.spaceUp = Input::GetKeyUp(KeyCode::Space); });
        // Click into the text field, type, take a letter back.
        steps.emplace_back([&w] {
            // The click has to come before the typing, as it gives the field the focus that sends
            // text its way.
            MouseMove(WindowPoint(&w.field->gameObject()));
            MouseButton(WindowPoint(&w.field->gameObject()), true);
        });
        steps.emplace_back([&w] { MouseButton(WindowPoint(&w.field->gameObject()), false); });
        // Letters travel as a text event, apart from key presses, so no key events are pushed for
        // them. Backspace has no text and comes as a key, which turns "Dusty" into "Dust".
        steps.emplace_back([] { Type("Dusty"); });
        steps.emplace_back([] { Key(SDLK_BACKSPACE, true); });
        steps.emplace_back([] { Key(SDLK_BACKSPACE, false); });
        steps.emplace_back([this, &w] { seen.typed = w.field->text(); });
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(seen.spaceDown);
    EXPECT_TRUE(seen.jumpDown);
    EXPECT_TRUE(seen.spaceHeld);
    EXPECT_TRUE(seen.spaceUp);
    EXPECT_EQ(seen.horizontalRaw, 1.0f);
    EXPECT_EQ(seen.typed, "Dust");
}

}  // namespace
