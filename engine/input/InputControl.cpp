/*
 * Turns binding paths such as "<Gamepad>/leftStick/x" into controls and reads their current value
 * from the input system. Parse lowercases the path, splits it into device and control and looks
 * the control up by name; what it can't match stays Kind::None. Read then switches on the parsed
 * kind and answers with a Vector2: buttons and single axes fill x, while whole sticks and the
 * mouse use both parts. A parsed control holds no input state of its own, so Read needs the
 * InputSystem passed in.
 */
#include "engine/input/InputControl.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string>

#include "engine/input/InputSystem.h"

namespace eng {

namespace {

// Stick length below which Read reports the centre. It is separate from InputAxis::dead, which
// belongs to the rows of the axis table.
constexpr float kStickDeadZone = 0.125f;

std::string Lower(std::string_view s) {
    std::string out(s);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

// Expects a name already lowercased by Parse, since the table and the range checks know lower case
// only. Several keys mean that either will do; an empty result means an unknown name.
std::vector<KeyCode> KeyboardKeys(const std::string& n) {
    static const std::map<std::string, std::vector<KeyCode>, std::less<>> named = {
        {"space", {KeyCode::Space}},
        {"enter", {KeyCode::Return}},
        {"return", {KeyCode::Return}},
        {"escape", {KeyCode::Escape}},
        {"tab", {KeyCode::Tab}},
        {"backspace", {KeyCode::Backspace}},
        {"delete", {KeyCode::Delete}},
        {"insert", {KeyCode::Insert}},
        {"home", {KeyCode::Home}},
        {"end", {KeyCode::End}},
        {"pageup", {KeyCode::PageUp}},
        {"pagedown", {KeyCode::PageDown}},
        {"shift", {KeyCode::LeftShift, KeyCode::RightShift}},
        {"leftshift", {KeyCode::LeftShift}},
        {"rightshift", {KeyCode::RightShift}},
        {"ctrl", {KeyCode::LeftControl, KeyCode::RightControl}},
        {"leftctrl", {KeyCode::LeftControl}},
        {"rightctrl", {KeyCode::RightControl}},
        {"alt", {KeyCode::LeftAlt, KeyCode::RightAlt}},
        {"leftalt", {KeyCode::LeftAlt}},
        {"rightalt", {KeyCode::RightAlt}},
        {"uparrow", {KeyCode::UpArrow}},
        {"downarrow", {KeyCode::DownArrow}},
        {"leftarrow", {KeyCode::LeftArrow}},
        {"rightarrow", {KeyCode::RightArrow}},
        {"comma", {KeyCode::Comma}},
        {"period", {KeyCode::Period}},
        {"slash", {KeyCode::Slash}},
        {"minus", {KeyCode::Minus}},
        {"equals", {KeyCode::Equals}},
    };
    if (auto it = named.find(n); it != named.end()) return it->second;
    // Relies on KeyCode keeping A to Z in a row: "d" gives A + 3. A lone "f" is taken here as the
    // letter, so the function keys below ask for two characters.
    if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z')
        return {static_cast<KeyCode>(int(KeyCode::A) + (n[0] - 'a'))};
    auto digit = [](std::string_view d) {
        return d.size() == 1 && d[0] >= '0' && d[0] <= '9' ? d[0] - '0' : -1;
    };
    // "7" and "digit7" both give Alpha0 + 7, while "numpad7" gives Keypad0 + 7. The helper returns
    // -1 for anything but one digit, so "digit12" falls through.
    if (int d = digit(n); d >= 0) return {static_cast<KeyCode>(int(KeyCode::Alpha0) + d)};
    if (n.rfind("digit", 0) == 0)
        if (int d = digit(std::string_view(n).substr(5)); d >= 0)
            return {static_cast<KeyCode>(int(KeyCode::Alpha0) + d)};
    if (n.rfind("numpad", 0) == 0)
        if (int d = digit(std::string_view(n).substr(6)); d >= 0)
            return {static_cast<KeyCode>(int(KeyCode::Keypad0) + d)};
    if (n.size() >= 2 && n[0] == 'f') {
        int f = std::atoi(n.c_str() + 1);
        // atoi ignores trailing characters, so the name is rebuilt and compared: "f5" gives F1 +
        // 4, but "f05" and "f5x" are refused.
        if (f >= 1 && f <= 15 && n == "f" + std::to_string(f))
            return {static_cast<KeyCode>(int(KeyCode::F1) + f - 1)};
    }
    return {};
}

// The numbers agree with PadButtonIndex in InputSdl.cpp, so a binding looks at the button that SDL
// events set; -1 means no such name.
int GamepadButton(const std::string& n) {
    static const std::map<std::string, int, std::less<>> named = {
        {"buttonsouth", 0},    {"a", 0},
        {"buttoneast", 1},     {"b", 1},
        {"buttonwest", 2},     {"x", 2},
        {"buttonnorth", 3},    {"y", 3},
        {"leftshoulder", 4},   {"rightshoulder", 5},
        {"select", 6},         {"start", 7},
        {"leftstickpress", 8}, {"rightstickpress", 9},
        {"dpad/up", 11},       {"dpad/down", 12},
        {"dpad/left", 13},     {"dpad/right", 14},
    };
    auto it = named.find(n);
    return it == named.end() ? -1 : it->second;
}

}  // namespace

InputControl InputControl::Parse(std::string_view path) {
    InputControl c;
    const std::string p = Lower(path);
    const size_t slash = p.find('/');
    if (p.empty() || p[0] != '<' || slash == std::string::npos || p[slash - 1] != '>') return c;
    // For "<gamepad>/leftstick/x" the first slash is at 9, so the device is the 7 characters after
    // '<' and the control is "leftstick/x".
    const std::string device = p.substr(1, slash - 2);
    const std::string control = p.substr(slash + 1);

    if (device == "keyboard") {
        c.keys = KeyboardKeys(control);
        if (!c.keys.empty()) c.kind = Kind::Keys;
    } else if (device == "mouse" || device == "pointer") {
        if (control == "leftbutton" || control == "press")
            c.keys = {KeyCode::Mouse0};
        else if (control == "rightbutton")
            c.keys = {KeyCode::Mouse1};
        else if (control == "middlebutton")
            c.keys = {KeyCode::Mouse2};
        else if (control == "position")
            c.kind = Kind::Pointer;
        else if (control == "delta")
            c.kind = Kind::MouseDelta;
        if (!c.keys.empty()) c.kind = Kind::Keys;
    } else if (device == "gamepad") {
        std::string stick = control, part;
        // D-pad names are table keys that contain a slash ("dpad/up"), so they must stay whole;
        // only stick paths are split into stick and part.
        if (size_t s = control.find('/'); s != std::string::npos && control.rfind("dpad", 0) != 0) {
            stick = control.substr(0, s);
            part = control.substr(s + 1);
        }
        if (stick == "leftstick" || stick == "rightstick") {
            c.kind = Kind::PadStick;
            c.axis = stick == "leftstick" ? GamepadAxis::LeftX : GamepadAxis::RightX;
            if (part == "x")
                c.component = 0;
            else if (part == "y")
                c.component = 1;
            else if (!part.empty())
                c.kind = Kind::None;
        } else if (control == "lefttrigger" || control == "righttrigger") {
            c.kind = Kind::PadAxis;
            c.axis = control == "lefttrigger" ? GamepadAxis::LeftTrigger : GamepadAxis::RightTrigger;
        } else if (int b = GamepadButton(control); b >= 0) {
            c.kind = Kind::Keys;
            c.keys = {JoystickButton(0, b)};
        }
    } else if (device == "joystick" && control.rfind("button", 0) == 0) {
        int b = std::atoi(control.c_str() + 6);
        // The same rebuild check as for function keys: "button3" passes, "button03" and a bare
        // "button" do not.
        if (control.size() > 6 && b >= 0 && b < kJoystickButtonCount &&
            control == "button" + std::to_string(b)) {
            c.kind = Kind::Keys;
            c.keys = {JoystickButton(0, b)};
        }
    }
    return c;
}

Vector2 InputControl::Read(const InputSystem& input) const {
    Vector2 v;
    switch (kind) {
        case Kind::None:
            return {};
        case Kind::Keys:
            // The first held key decides, so holding both shifts still reads 1, not 2.
            for (KeyCode k : keys)
                if (input.key(k)) return {1.0f, 0.0f};
            return {};
        case Kind::PadAxis:
            return {input.padAxis(0, axis), 0.0f};
        case Kind::PadTriggers:
            return {input.padAxis(0, GamepadAxis::RightTrigger) - input.padAxis(0, GamepadAxis::LeftTrigger),
                    0.0f};
        case Kind::PadStick: {
            GamepadAxis y = axis == GamepadAxis::LeftX ? GamepadAxis::LeftY : GamepadAxis::RightY;
            v = {input.padAxis(0, axis), input.padAxis(0, y)};
            // Tested on the whole stick before a component is picked, so x = 0.1 survives when y =
            // 0.5. Values outside the zone are not rescaled: the length jumps from 0 to 0.125.
            if (v.sqrMagnitude() < kStickDeadZone * kStickDeadZone) v = {};  // a resting stick reads zero
            break;
        }
        case Kind::Pointer:
            v = input.mousePosition();
            break;
        case Kind::MouseDelta:
            v = input.mouseDelta();
            break;
    }
    // Only the vector kinds get this far. A single component moves into x, so "leftStick/y" is
    // read the same way as a button or trigger.
    if (component == 0) return {v.x, 0.0f};
    if (component == 1) return {v.y, 0.0f};
    return v;
}

}  // namespace eng
