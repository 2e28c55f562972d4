/*
 * Feeds hand-built and real SDL events to Input::ProcessSdlEvent and checks the engine state that
 * results. Events are translated as they arrive and read after RunFrames, the same path the
 * driver's calls take in the other input tests. Much of the checking concerns conversion: SDL
 * counts y downwards and gives fingers as fractions of the window, while the engine uses pixels
 * from the bottom left. The rest covers duplicate mouse and finger events, and a virtual pad that
 * is attached, used and detached through SDL's own event queue.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstring>

#include "engine/input/Input.h"
#include "engine/input/InputDriver.h"
#include "engine/input/InputSystem.h"
#include "tests/support/EngineTest.h"

using namespace eng;

namespace {

// SDL events built by hand, as the window loop would hand them over; no SDL window exists, so
// positions are converted with the input system's screen size.
class SdlEventTest : public test::EngineTest {
protected:
    // The conversions below depend on this size: y is flipped against 600, and finger fractions
    // are scaled by 800 and 600.
    SdlEventTest() { input.SetScreenSize(800, 600); }

    static SDL_Event Key(uint32_t type, SDL_Keycode sym, bool repeat = false) {
        SDL_Event e;
        // SDL_Event is a union, so it is zeroed before its fields are set; otherwise unset ones,
        // such as the device id, would hold leftover bytes.
        std::memset(&e, 0, sizeof e);
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }
    InputDriver input;
};

// SDL sends further key-down events while a key is held, marked as repeats. These must keep the
// key held without raising a new down edge. The Android back key, SDLK_AC_BACK, shares Escape with
// the real Escape key.
TEST_F(SdlEventTest, KeyEventsBecomeKeyCodesAndRepeatsAreNotNewPresses) {
    struct Case {
        SDL_Keycode sym;
        KeyCode key;
    };
    for (Case c :
         {Case{SDLK_a, KeyCode::A}, Case{SDLK_LSHIFT, KeyCode::LeftShift}, Case{SDLK_RETURN, KeyCode::Return},
          Case{SDLK_ESCAPE, KeyCode::Escape}, Case{SDLK_AC_BACK, KeyCode::Escape},
          Case{SDLK_7, KeyCode::Alpha7}, Case{SDLK_F5, KeyCode::F5}, Case{SDLK_UP, KeyCode::UpArrow},
          Case{SDLK_RCTRL, KeyCode::RightControl}, Case{SDLK_KP_4, KeyCode::Keypad4}}) {
        Input::ProcessSdlEvent(Key(SDL_KEYDOWN, c.sym));
        RunFrames(1);
        EXPECT_TRUE(Input::GetKeyDown(c.key)) << KeyCodeName(c.key);
        Input::ProcessSdlEvent(Key(SDL_KEYDOWN, c.sym, true));
        RunFrames(1);
        EXPECT_TRUE(Input::GetKey(c.key)) << KeyCodeName(c.key);
        EXPECT_FALSE(Input::GetKeyDown(c.key)) << KeyCodeName(c.key);
        // Released within the loop because two rows map to Escape; a key left down would give the
        // second no new edge.
        Input::ProcessSdlEvent(Key(SDL_KEYUP, c.sym));
        RunFrames(1);
        EXPECT_TRUE(Input::GetKeyUp(c.key)) << KeyCodeName(c.key);
    }
}

// Three events are handed over before a single frame, and all of them must show in it. Position y
// becomes 600 - 50 = 550, and the relative y changes sign from 3 to -3.
TEST_F(SdlEventTest, MousePositionsHaveTheirOriginAtTheBottomLeft) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 100;
    e.motion.y = 50;
    e.motion.xrel = 4;
    e.motion.yrel = 3;
    Input::ProcessSdlEvent(e);
    std::memset(&e, 0, sizeof e);
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = 100;
    e.button.y = 50;
    Input::ProcessSdlEvent(e);
    std::memset(&e, 0, sizeof e);
    e.type = SDL_MOUSEWHEEL;
    // Just the fractional field is set and the whole-step y stays 0, so the scroll value has to
    // come from preciseY.
    e.wheel.preciseY = 1.0f;
    Input::ProcessSdlEvent(e);
    RunFrames(1);
    EXPECT_EQ(Input::mousePosition(), (Vector3{100, 550, 0}));
    EXPECT_EQ(Input::mouseDelta(), (Vector2{4, -3}));
    // SDL numbers the right button 3, while the engine calls it 1.
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_EQ(Input::mouseScrollDelta().y, 1.0f);
    EXPECT_NEAR(Input::GetAxis("Mouse ScrollWheel"), 0.1f, 1e-6f);
}

TEST_F(SdlEventTest, FingerEventsBecomeTouchesInPixels) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 42;
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.25f;
    Input::ProcessSdlEvent(e);
    RunFrames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    // 0.25 x 800 = 200 across, and (1 - 0.25) x 600 = 450 up from the bottom.
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{200, 450}));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // The event is reused, so it keeps the finger id that ties this release to the touch begun
    // above.
    e.type = SDL_FINGERUP;
    Input::ProcessSdlEvent(e);
    RunFrames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

// SDL reports a finger on a touch screen also as the mouse (and may report the mouse as a finger);
// each press must count once, or one tap would click a button twice.
TEST_F(SdlEventTest, ATapIsOneTouchAndNotAlsoAMouseClick) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_FINGERDOWN;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 7;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.5f;
    Input::ProcessSdlEvent(e);
    std::memset(&e, 0, sizeof e);
    e.type = SDL_MOUSEMOTION;
    // SDL_TOUCH_MOUSEID marks mouse events that SDL made from a finger. Both the motion and the
    // click carry it and must be dropped, so the mouse position below stays at zero.
    e.motion.which = SDL_TOUCH_MOUSEID;
    e.motion.x = 400;
    e.motion.y = 300;
    Input::ProcessSdlEvent(e);
    std::memset(&e, 0, sizeof e);
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.which = SDL_TOUCH_MOUSEID;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 400;
    e.button.y = 300;
    Input::ProcessSdlEvent(e);
    RunFrames(1);
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_FALSE(Input::touchesFromMouse());
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vector3{});

    // The other way round: the real mouse, with SDL also making a finger of it.
    std::memset(&e, 0, sizeof e);
    e.type = SDL_FINGERUP;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 7;
    Input::ProcessSdlEvent(e);
    // Two frames are needed: one shows the finger as Ended, and the next removes it, so that the
    // count below starts from none.
    RunFrames(2);
    std::memset(&e, 0, sizeof e);
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100;
    e.button.y = 100;
    Input::ProcessSdlEvent(e);
    std::memset(&e, 0, sizeof e);
    e.type = SDL_FINGERDOWN;
    e.tfinger.touchId = SDL_MOUSE_TOUCHID;
    // The same point as the click: 100 / 800 = 0.125 and 100 / 600 = 1/6. SDL_MOUSE_TOUCHID marks
    // the finger as made from the mouse, so the press must count as one touch, the mouse's own.
    e.tfinger.x = 0.125f;
    e.tfinger.y = 1.0f / 6.0f;
    Input::ProcessSdlEvent(e);
    RunFrames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_TRUE(Input::touchesFromMouse());
    EXPECT_TRUE(Input::GetMouseButton(0));
}

// Automatic controls pick the touch panel only on a touch screen: the mouse, and the fingers SDL
// makes of it, must not make a desktop look like one.
TEST_F(SdlEventTest, OnlyARealFingerShowsATouchScreen) {
    RunFrames(1);
    EXPECT_FALSE(Input::touchScreenPresent()) << "a plain desktop";
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    Input::ProcessSdlEvent(e);
    std::memset(&e, 0, sizeof e);
    e.type = SDL_FINGERDOWN;
    e.tfinger.touchId = SDL_MOUSE_TOUCHID;
    Input::ProcessSdlEvent(e);
    RunFrames(1);
    EXPECT_EQ(Input::touchCount(), 1) << "the mouse still acts as touch 0";
    EXPECT_FALSE(Input::touchScreenPresent()) << "the mouse's own finger";

    std::memset(&e, 0, sizeof e);
    e.type = SDL_FINGERDOWN;
    e.tfinger.touchId = 3;
    e.tfinger.fingerId = 1;
    Input::ProcessSdlEvent(e);
    RunFrames(1);
    EXPECT_TRUE(Input::touchScreenPresent());
}

TEST_F(SdlEventTest, TextAndWindowSizeEvents) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_TEXTINPUT;
    // The accented letter takes more than one byte in UTF-8, so the check fails if text is cut or
    // handled byte by byte. The string must fit SDL's fixed-size text buffer.
    std::strcpy(e.text.text, "hé");
    Input::ProcessSdlEvent(e);
    std::memset(&e, 0, sizeof e);
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    // For this window event data1 is the new width and data2 the new height; they replace the 800
    // x 600 set by the fixture.
    e.window.data1 = 1024;
    e.window.data2 = 768;
    Input::ProcessSdlEvent(e);
    RunFrames(1);
    EXPECT_EQ(Input::inputString(), "hé");
    EXPECT_EQ(input.system().screenSize(), (Vector2{1024, 768}));
}

// Hands SDL's queued events to the input system, as the window loop does.
void Pump() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Input::ProcessSdlEvent(e);
}

// Follows a pad from attach to detach using real SDL events. The count of 0 at the start presumes
// that no other controller is attached to the machine.
TEST_F(SdlEventTest, AHotPluggedControllerIsReadThroughTheGameControllerMapping) {
    Input::InitControllers();
    Pump();
    RunFrames(1);
    EXPECT_EQ(Input::connectedControllerCount(), 0);

    // SDL's virtual joystick stands in for a real pad: it goes through the same mapping and events.
    SDL_VirtualJoystickDesc desc;
    std::memset(&desc, 0, sizeof desc);
    // SDL checks this field to learn which layout of the struct it was given, so it must be set
    // after the memset.
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test Pad";
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device, 0) << SDL_GetError();
    Pump();
    RunFrames(1);
    EXPECT_EQ(Input::connectedControllerCount(), 1);

    // Virtual buttons and axes are set through an open joystick, so the test holds a handle of its
    // own and closes it before detaching.
    SDL_Joystick* joy = SDL_JoystickOpen(device);
    ASSERT_NE(joy, nullptr);
    SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_B, 1);
    SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_START, 1);
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    // SDL reports a stick pushed up as negative, while the engine reads up as positive, so -32768
    // must come out as about 1.0.
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed up
    Pump();
    RunFrames(1);
    EXPECT_TRUE(Input::GetButton("B"));
    // SDL's number for Start is 6 but the engine's named button uses 7, so this passes only if the
    // button is translated and not copied across.
    EXPECT_TRUE(Input::GetButtonDown("Start"));
    EXPECT_TRUE(Input::GetKey(JoystickButton(1, 1)));
    EXPECT_FALSE(Input::GetButton("A"));
    EXPECT_NEAR(Input::GetAxis("LeftAnalogHorizontal"), 1.0f, 1e-3f);
    EXPECT_NEAR(Input::GetAxis("LeftAnalogVertical"), 1.0f, 1e-3f);

    SDL_JoystickClose(joy);
    SDL_JoystickDetachVirtual(device);
    Pump();
    RunFrames(1);
    EXPECT_EQ(Input::connectedControllerCount(), 0);
    // B was still held at the detach, so losing the pad must produce its up edge and bring the
    // stick back to zero.
    EXPECT_TRUE(Input::GetButtonUp("B"));
    EXPECT_EQ(Input::GetAxis("LeftAnalogHorizontal"), 0.0f);
}

}  // namespace
