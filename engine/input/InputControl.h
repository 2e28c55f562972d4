#pragma once
#include <string_view>
#include <vector>

#include "engine/input/InputAxis.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

namespace eng {

class InputSystem;

// One control a binding reads. Keys are OR'ed ("<Keyboard>/shift" is either shift).
struct InputControl {
    enum class Kind { None, Keys, PadAxis, PadStick, PadTriggers, Pointer, MouseDelta } kind = Kind::None;
    std::vector<KeyCode> keys;
    GamepadAxis axis = GamepadAxis::LeftX;  // PadStick: LeftX for the left stick, RightX for the right
    int component = -1;                     // vector controls: -1 whole, 0 x only, 1 y only

    bool valid() const { return kind != Kind::None; }
    bool isVector() const {
        return component < 0 && (kind == Kind::PadStick || kind == Kind::Pointer || kind == Kind::MouseDelta);
    }

    // "<Keyboard>/w", "<Keyboard>/leftShift", "<Keyboard>/ctrl", "<Mouse>/leftButton", "<Mouse>/position",
    // "<Mouse>/delta", "<Gamepad>/buttonSouth", "<Gamepad>/leftStick", "<Gamepad>/leftStick/x",
    // "<Gamepad>/rightTrigger", "<Joystick>/button3"; an unknown path gives Kind::None.
    static InputControl Parse(std::string_view path);
    Vector2 Read(const InputSystem& input) const;  // buttons read (1, 0)
};

}  // namespace eng
