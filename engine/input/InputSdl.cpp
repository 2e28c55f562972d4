// The SDL side of the input system: events, pads through SDL's game-controller mapping, sensors.
#include <SDL.h>

#include <cstring>

#include "engine/core/Log.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/InputSystem.h"

namespace eng {

namespace {

// Metres per second squared in one g. SDL reports acceleration in the former, so dividing by this
// gives 1 for a device at rest.
constexpr float kStandardGravity = 9.80665f;

// Contiguous ranges are mapped by offset and the rest one by one. The offsets need KeyCode to keep
// its letters, digits, function keys and keypad digits in the same order as SDL: SDLK_c is SDLK_a
// + 2 and becomes A + 2.
KeyCode FromSdlKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    // A range of its own because SDL's codes for F13 and up do not follow directly after F12.
    if (k >= SDLK_F13 && k <= SDLK_F15)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F13) + (k - SDLK_F13));
    // SDL places keypad 0 after keypad 9, so the range starts at 1 and SDLK_KP_0 is handled in the
    // switch.
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (k - SDLK_KP_1));
    switch (k) {
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_CLEAR:
            return KeyCode::Clear;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_PAUSE:
            return KeyCode::Pause;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_AC_BACK:
            return KeyCode::Escape;  // the device back button
        case SDLK_SPACE:
            return KeyCode::Space;
        // Symbol codes like this one come from layouts where the symbol has its own unshifted key.
        // On a US layout Shift+1 arrives as SDLK_1, and so as Alpha1.
        case SDLK_EXCLAIM:
            return KeyCode::Exclaim;
        case SDLK_QUOTEDBL:
            return KeyCode::DoubleQuote;
        case SDLK_HASH:
            return KeyCode::Hash;
        case SDLK_DOLLAR:
            return KeyCode::Dollar;
        case SDLK_PERCENT:
            return KeyCode::Percent;
        case SDLK_AMPERSAND:
            return KeyCode::Ampersand;
        case SDLK_QUOTE:
            return KeyCode::Quote;
        case SDLK_LEFTPAREN:
            return KeyCode::LeftParen;
        case SDLK_RIGHTPAREN:
            return KeyCode::RightParen;
        case SDLK_ASTERISK:
            return KeyCode::Asterisk;
        case SDLK_PLUS:
            return KeyCode::Plus;
        case SDLK_COMMA:
            return KeyCode::Comma;
        case SDLK_MINUS:
            return KeyCode::Minus;
        case SDLK_PERIOD:
            return KeyCode::Period;
        case SDLK_SLASH:
            return KeyCode::Slash;
        case SDLK_COLON:
            return KeyCode::Colon;
        case SDLK_SEMICOLON:
            return KeyCode::Semicolon;
        case SDLK_LESS:
            return KeyCode::Less;
        case SDLK_EQUALS:
            return KeyCode::Equals;
        case SDLK_GREATER:
            return KeyCode::Greater;
        case SDLK_QUESTION:
            return KeyCode::Question;
        case SDLK_AT:
            return KeyCode::At;
        case SDLK_LEFTBRACKET:
            return KeyCode::LeftBracket;
        case SDLK_BACKSLASH:
            return KeyCode::Backslash;
        case SDLK_RIGHTBRACKET:
            return KeyCode::RightBracket;
        case SDLK_CARET:
            return KeyCode::Caret;
        case SDLK_UNDERSCORE:
            return KeyCode::Underscore;
        case SDLK_BACKQUOTE:
            return KeyCode::BackQuote;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_KP_0:
            return KeyCode::Keypad0;
        case SDLK_KP_PERIOD:
            return KeyCode::KeypadPeriod;
        case SDLK_KP_DIVIDE:
            return KeyCode::KeypadDivide;
        case SDLK_KP_MULTIPLY:
            return KeyCode::KeypadMultiply;
        case SDLK_KP_MINUS:
            return KeyCode::KeypadMinus;
        case SDLK_KP_PLUS:
            return KeyCode::KeypadPlus;
        // Kept apart from Return. The binding names "enter" and "return" in InputControl.cpp both
        // mean KeyCode::Return, so the keypad key does not trigger them.
        case SDLK_KP_ENTER:
            return KeyCode::KeypadEnter;
        case SDLK_KP_EQUALS:
            return KeyCode::KeypadEquals;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_INSERT:
            return KeyCode::Insert;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::PageDown;
        case SDLK_NUMLOCKCLEAR:
            return KeyCode::Numlock;
        case SDLK_CAPSLOCK:
            return KeyCode::CapsLock;
        case SDLK_SCROLLLOCK:
            return KeyCode::ScrollLock;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RGUI:
            return KeyCode::RightCommand;
        case SDLK_LGUI:
            return KeyCode::LeftCommand;
        case SDLK_MODE:
            return KeyCode::AltGr;
        case SDLK_HELP:
            return KeyCode::Help;
        case SDLK_PRINTSCREEN:
            return KeyCode::Print;
        case SDLK_SYSREQ:
            return KeyCode::SysReq;
        case SDLK_MENU:
            return KeyCode::Menu;
        // Keys without a counterpart, such as media keys, become None.
        default:
            return KeyCode::None;
    }
}

// SDL's button order to the Xbox numbering of joystick key codes.
int PadButtonIndex(uint8_t b) {
    // The two orders differ: SDL counts Back, Guide and Start right after Y, so its left shoulder
    // is 9 but becomes 4 here. Bindings in InputControl.cpp depend on these results, so both
    // tables must change together.
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            return 0;
        case SDL_CONTROLLER_BUTTON_B:
            return 1;
        case SDL_CONTROLLER_BUTTON_X:
            return 2;
        case SDL_CONTROLLER_BUTTON_Y:
            return 3;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return 4;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return 5;
        case SDL_CONTROLLER_BUTTON_BACK:
            return 6;
        case SDL_CONTROLLER_BUTTON_START:
            return 7;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return 8;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return 9;
        case SDL_CONTROLLER_BUTTON_GUIDE:
            return 10;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return 11;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return 12;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return 13;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return 14;
        case SDL_CONTROLLER_BUTTON_MISC1:
            return 15;
        case SDL_CONTROLLER_BUTTON_PADDLE1:
            return 16;
        case SDL_CONTROLLER_BUTTON_PADDLE2:
            return 17;
        case SDL_CONTROLLER_BUTTON_PADDLE3:
            return 18;
        case SDL_CONTROLLER_BUTTON_PADDLE4:
            return 19;
        // Buttons beyond the 20 listed, such as a touch pad click, have no number.
        default:
            return -1;
    }
}

}  // namespace

// SDL handles, indexed by the same slot as pads_. A real device has its handle in one of the two
// arrays, and which one it is tells the event handler whether to read it as a mapped controller or
// raw. Virtual pads have none.
struct InputSystem::SdlState {
    // Set once the SDL subsystems are up. While it is false, device-added events are ignored, so
    // no handle gets opened.
    bool initialized = false;
    std::array<SDL_GameController*, kJoystickCount> pads{};
    // Joysticks SDL has no controller mapping for: raw buttons and axes.
    std::array<SDL_Joystick*, kJoystickCount> joysticks{};
    // The device's own sensor, not one in a pad; null when there is none or it could not be
    // opened.
    SDL_Sensor* accelerometer = nullptr;
};

// Loads the default axis table but starts nothing in SDL; controllers and sensors wait for
// InitSdlControllers, so a system can exist without them.
InputSystem::InputSystem() : sdl_(std::make_unique<SdlState>()) {
    SetAxes(DefaultInputAxes());
}

InputSystem::~InputSystem() {
    // Maps still registered are told to let go before the system disappears; the list may hold
    // null entries.
    for (InputActionMap* m : maps_)
        if (m) m->DetachFromSystem();
    // Without a successful init there are no handles to close and no subsystem to give back.
    if (sdl_->initialized) {
        for (SDL_GameController*& c : sdl_->pads)
            if (c) SDL_GameControllerClose(c);
        for (SDL_Joystick*& j : sdl_->joysticks)
            if (j) SDL_JoystickClose(j);
        if (sdl_->accelerometer) SDL_SensorClose(sdl_->accelerometer);
        // Comes after the closes, because the handles belong to these subsystems. SDL counts the
        // users of a subsystem, so this gives back only what InitSdlControllers took.
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
    }
}

// Calling it again after success does nothing. After a failure the flag stays false, so a later
// call tries again; meanwhile keyboard, mouse and touch events are still handled.
void InputSystem::InitSdlControllers() {
    if (sdl_->initialized) return;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) != 0) {
        Log::Warning(std::string("Controllers unavailable: ") + SDL_GetError());
        return;
    }
    sdl_->initialized = true;
    // A screen the fingers touch directly (not a touch pad that moves the pointer).
    for (int i = 0; i < SDL_GetNumTouchDevices(); ++i)
        if (SDL_GetTouchDeviceType(SDL_GetTouchDevice(i)) == SDL_TOUCH_DEVICE_DIRECT) touchScreen_ = true;
    // Pads already plugged in arrive as device-added events; the device's own accelerometer does not.
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
            sdl_->accelerometer = SDL_SensorOpen(i);
            // The first accelerometer that opens is kept; one that fails to open leaves null and
            // the search goes on.
            if (sdl_->accelerometer) break;
        }
    }
}

// Also flips y, since SDL counts down from the top and the engine up from the bottom. With an
// 800x600 window and a 1600x1200 drawable, point (100, 50) is scaled by 2 and becomes (200, 1200 -
// 100) = (200, 1100).
Vector2 InputSystem::ToPixels(float x, float y, uint32_t windowId) const {
    // SDL reports window points; on a high-DPI screen the renderer and the interface work in
    // drawable pixels, so points are scaled by drawable size over window size.
    int h = screenHeight_;
    float sx = 1.0f, sy = 1.0f;
    // Windows exist only while SDL's video part runs. Without it, or with an unknown window id,
    // the scale stays 1 and the flip uses screenHeight_.
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_Window* w = SDL_GetWindowFromID(windowId)) {
            int ww = 0, wh = 0, dw = 0, dh = 0;
            SDL_GetWindowSize(w, &ww, &wh);
            SDL_GL_GetDrawableSize(w, &dw, &dh);
            // All four sizes are checked because they are divided by or used for the flip; a
            // minimized window may report zero. If only the drawable size is missing, the branch
            // below flips by window height, unscaled.
            if (ww > 0 && wh > 0 && dw > 0 && dh > 0) {
                sx = static_cast<float>(dw) / static_cast<float>(ww);
                sy = static_cast<float>(dh) / static_cast<float>(wh);
                h = dh;
            } else if (wh > 0) {
                h = wh;
            }
        }
    }
    return {x * sx, static_cast<float>(h) - y * sy};
}

// Translates one SDL event into live input state, mostly through the setters InputDriver also
// uses. Events not listed are ignored. For devices, SDL's which field has two meanings: in an
// added event it is a device index, in later events the instance id, which is what the slots store
// and compare.
void InputSystem::HandleSdlEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // SDL repeats the key-down event while a key is held; only the real press and release
            // count. Repeated characters still arrive through SDL_TEXTINPUT.
            if (e.key.repeat) break;
            // Uses the key's meaning in the current layout, not its place: the key at a US
            // keyboard's W sends Z on a French one.
            SetKeyLive(FromSdlKey(e.key.keysym.sym), e.type == SDL_KEYDOWN);
            break;
        case SDL_TEXTINPUT:
            // Text has its own event because layouts, dead keys and input methods can make
            // characters that match no single key press. It comes as UTF-8.
            AddTextLive(e.text.text);
            break;
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // a finger SDL also reports as the mouse
            Vector2 p = ToPixels(float(e.motion.x), float(e.motion.y), e.motion.windowID);
            liveMouse_ = p;
            // Several motions can arrive between frames, so the deltas add up while the position
            // keeps just the latest. SDL's yrel grows downwards, hence the minus: a move up with
            // yrel -5 adds +5.
            liveMouseDelta_ += Vector2{float(e.motion.xrel), float(-e.motion.yrel)};
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;  // the finger itself already counts
            // SDL counts left 1, middle 2, right 3, while the engine uses left 0, right 1, middle
            // 2, so the first three need explicit cases.
            int b = e.button.button == SDL_BUTTON_LEFT     ? 0
                    : e.button.button == SDL_BUTTON_RIGHT  ? 1
                    : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                           : e.button.button - 1;  // X1 -> 3, X2 -> 4
            // Set before the button so that a click without a preceding motion event still lands
            // in the right place.
            liveMouse_ = ToPixels(float(e.button.x), float(e.button.y), e.button.windowID);
            SetKeyLive(MouseButtonKey(b), e.type == SDL_MOUSEBUTTONDOWN);
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            // With reversed ("natural") scrolling SDL flips the sign of the values; multiplying by
            // -1 turns them back, so a preciseY of -1.5 counts as 1.5.
            float dir = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            AddScrollLive(Vector2{e.wheel.preciseX, e.wheel.preciseY} * dir);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // the mouse, which stands in for touch 0 itself
            // Finger coordinates are 0..1 over the window.
            Vector2 px{e.tfinger.x * float(screenWidth_), (1.0f - e.tfinger.y) * float(screenHeight_)};
            if (SDL_WasInit(SDL_INIT_VIDEO)) {
                if (SDL_Window* w = SDL_GetWindowFromID(e.tfinger.windowID)) {
                    int ww = 0, wh = 0;
                    SDL_GetWindowSize(w, &ww, &wh);
                    if (ww > 0 && wh > 0) px = {e.tfinger.x * float(ww), (1.0f - e.tfinger.y) * float(wh)};
                }
            }
            if (e.type == SDL_FINGERDOWN)
                FingerDownLive(e.tfinger.fingerId, px);
            else if (e.type == SDL_FINGERMOTION)
                FingerMoveLive(e.tfinger.fingerId, px);
            else
                FingerUpLive(e.tfinger.fingerId);
            break;
        }
        case SDL_WINDOWEVENT:
            // SIZE_CHANGED is sent for resizes by the user and by the program alike, so
            // SDL_WINDOWEVENT_RESIZED needs no case.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) SetScreenSize(e.window.data1, e.window.data2);
            break;
        case SDL_CONTROLLERDEVICEADDED: {
            if (!sdl_->initialized) break;
            SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
            if (!c) break;
            // The instance id stays with the device while it is connected, unlike the index used
            // to open it, so later events can be matched to the slot.
            int instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
            for (int s = 0; s < kJoystickCount; ++s)
                if (sdl_->pads[s] && pads_[s].sdlInstance == instance) {  // already open
                    // SDL counts opens of the same controller, so this drops only the extra one
                    // and the slot's handle stays usable. It must be return: a break would leave
                    // just the loop and connect the pad a second time.
                    SDL_GameControllerClose(c);
                    return;
                }
            const char* name = SDL_GameControllerName(c);
            int slot = ConnectPad(name ? name : "Controller", false, instance);
            // With no slot free the pad is not used, and closing it here keeps the handle from
            // leaking.
            if (slot < 0) {
                SDL_GameControllerClose(c);
                break;
            }
            sdl_->pads[slot] = c;
            // SDL leaves pad sensors off until asked; without this no SDL_CONTROLLERSENSORUPDATE
            // would arrive.
            if (SDL_GameControllerHasSensor(c, SDL_SENSOR_ACCEL))
                SDL_GameControllerSetSensorEnabled(c, SDL_SENSOR_ACCEL, SDL_TRUE);
            break;
        }
        case SDL_CONTROLLERDEVICEREMOVED:
            for (int s = 0; s < kJoystickCount; ++s) {
                // Here which is an instance id. Checking the handle first skips slots that hold no
                // opened controller, such as a raw joystick's.
                if (sdl_->pads[s] && pads_[s].sdlInstance == e.cdevice.which) {
                    SDL_GameControllerClose(sdl_->pads[s]);
                    sdl_->pads[s] = nullptr;
                    DisconnectPad(s);
                }
            }
            break;
        case SDL_JOYDEVICEADDED: {
            // Pads with a controller mapping arrive as controller events; the rest are read raw.
            if (!sdl_->initialized || SDL_IsGameController(e.jdevice.which)) break;
            SDL_Joystick* j = SDL_JoystickOpen(e.jdevice.which);
            if (!j) break;
            const char* name = SDL_JoystickName(j);
            // Takes a slot from the same pool as mapped controllers and stores the instance id
            // that the raw button and axis events are matched against.
            int slot = ConnectPad(name ? name : "Joystick", false, SDL_JoystickInstanceID(j));
            if (slot < 0) {
                SDL_JoystickClose(j);
                break;
            }
            sdl_->joysticks[slot] = j;
            break;
        }
        case SDL_JOYDEVICEREMOVED:
            for (int s = 0; s < kJoystickCount; ++s) {
                if (sdl_->joysticks[s] && pads_[s].sdlInstance == e.jdevice.which) {
                    SDL_JoystickClose(sdl_->joysticks[s]);
                    sdl_->joysticks[s] = nullptr;
                    DisconnectPad(s);
                }
            }
            break;
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
            // SDL sends joystick events for mapped controllers too. Requiring a handle in
            // joysticks drops those, so such a pad is not handled twice. Raw buttons keep the
            // device's own numbering, limited to the range the engine has.
            for (int s = 0; s < kJoystickCount; ++s)
                if (sdl_->joysticks[s] && pads_[s].sdlInstance == e.jbutton.which &&
                    e.jbutton.button < kJoystickButtonCount)
                    SetPadButtonLive(s, e.jbutton.button, e.type == SDL_JOYBUTTONDOWN);
            break;
        case SDL_JOYAXISMOTION:
            for (int s = 0; s < kJoystickCount; ++s) {
                // Only axes 0 to 5 have a GamepadAxis value, which keeps the cast below within
                // LeftX to RightTrigger.
                if (!sdl_->joysticks[s] || pads_[s].sdlInstance != e.jaxis.which || e.jaxis.axis >= 6)
                    continue;
                // Raw axes in the usual order: left stick, right stick, triggers; sticks read up as positive.
                const float v = e.jaxis.value / 32767.0f;
                // Axes 1 and 3 are LeftY and RightY. SDL gives negative values for up, so a raw
                // -16384 on axis 1 becomes about +0.5.
                const bool vertical = e.jaxis.axis == 1 || e.jaxis.axis == 3;
                SetPadAxisLive(s, static_cast<GamepadAxis>(e.jaxis.axis), vertical ? -v : v);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            for (int s = 0; s < kJoystickCount; ++s)
                if (pads_[s].connected && !pads_[s].isVirtual && pads_[s].sdlInstance == e.cbutton.which)
                    SetPadButtonLive(s, PadButtonIndex(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION:
            for (int s = 0; s < kJoystickCount; ++s) {
                // A virtual pad's instance id does not come from SDL, so it must not be matched
                // with a real device's events.
                if (!pads_[s].connected || pads_[s].isVirtual || pads_[s].sdlInstance != e.caxis.which)
                    continue;
                // Full deflection of 32767 gives 1, while the lowest value, -32768, gives slightly
                // less than -1. Triggers run from 0 to 32767 and so read 0 to 1.
                float v = e.caxis.value / 32767.0f;
                switch (e.caxis.axis) {
                    case SDL_CONTROLLER_AXIS_LEFTX:
                        SetPadAxisLive(s, GamepadAxis::LeftX, v);
                        break;
                    case SDL_CONTROLLER_AXIS_LEFTY:
                        // SDL reports up as negative: -32767 becomes +1.
                        SetPadAxisLive(s, GamepadAxis::LeftY, -v);
                        break;  // up positive
                    case SDL_CONTROLLER_AXIS_RIGHTX:
                        SetPadAxisLive(s, GamepadAxis::RightX, v);
                        break;
                    case SDL_CONTROLLER_AXIS_RIGHTY:
                        SetPadAxisLive(s, GamepadAxis::RightY, -v);
                        break;
                    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
                        SetPadAxisLive(s, GamepadAxis::LeftTrigger, v);
                        break;
                    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
                        SetPadAxisLive(s, GamepadAxis::RightTrigger, v);
                        break;
                    default:
                        break;
                }
            }
            break;
        case SDL_CONTROLLERSENSORUPDATE:
            // Pads may also report a gyroscope through this event; only acceleration is used.
            if (e.csensor.sensor != SDL_SENSOR_ACCEL) break;
            for (int s = 0; s < kJoystickCount; ++s) {
                if (!pads_[s].connected || pads_[s].sdlInstance != e.csensor.which) continue;
                // Pad frame (x right, y out of the face, z towards the player) to the device frame.
                const float* d = e.csensor.data;
                // The signs also turn the measured reaction into gravity. A pad held level at rest
                // measures (0, 9.80665, 0), which becomes (0, 0, -1), the same as a device lying
                // on its back.
                SetPadAccelerationLive(s, true, Vector3{-d[0], d[2], -d[1]} / kStandardGravity);
            }
            break;
        case SDL_SENSORUPDATE:
            // Listens only to the sensor InitSdlControllers opened; the null check comes first
            // because there may be none.
            if (sdl_->accelerometer && e.sensor.which == SDL_SensorGetInstanceID(sdl_->accelerometer)) {
                // The sensor reports the reaction to gravity; tilt reads gravity itself, in g.
                const float* d = e.sensor.data;
                // Lying flat with the screen up, the sensor reads (0, 0, 9.80665), which gives (0,
                // 0, -1): one g into the back of the device.
                SetDeviceAccelerationLive(true, Vector3{-d[0], -d[1], -d[2]} / kStandardGravity);
            }
            break;
        default:
            break;
    }
}

}  // namespace eng
