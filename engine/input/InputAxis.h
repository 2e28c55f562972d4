#pragma once
#include <string>
#include <vector>

#include "engine/input/KeyCode.h"

namespace eng {

// The analog controls of a game pad, in the order SDL's game-controller mapping reports them.
enum class GamepadAxis : uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

// What drives one entry of the axis table.
enum class AxisSource : uint8_t {
    Keys,           // positive / negative buttons, smoothed by sensitivity and gravity
    MouseMovement,  // mouse delta in pixels this frame times sensitivity (X, Y or the wheel)
    Joystick,       // a pad's analog control, with dead zone and rescaling
    Triggers,       // right trigger minus left trigger, one axis in -1..1
};

enum class MouseAxis : uint8_t { X, Y, Wheel };

// One row of the axis table. Several rows may share a name; the axis then reads the row with the
// largest magnitude and the button is held when any row's button is.
struct InputAxis {
    std::string name;
    AxisSource source = AxisSource::Keys;
    KeyCode negativeButton = KeyCode::None;
    KeyCode positiveButton = KeyCode::None;
    KeyCode altNegativeButton = KeyCode::None;
    KeyCode altPositiveButton = KeyCode::None;
    float gravity = 3.0f;      // units per second back towards 0 when no button is held
    float dead = 0.001f;       // magnitudes below this read 0 (pads: rescaled from the dead zone)
    float sensitivity = 3.0f;  // units per second towards the target (mouse, pads: multiplier)
    bool snap = false;         // jump to 0 first when the opposite direction is pressed
    bool invert = false;
    MouseAxis mouseAxis = MouseAxis::X;
    GamepadAxis padAxis = GamepadAxis::LeftX;
    int joystick = 0;  // 0 = any pad, 1..4 = that pad

    // A row driven by buttons (name, negative, positive, alt negative, alt positive).
    static InputAxis Buttons(std::string name, KeyCode negative, KeyCode positive,
                             KeyCode altNegative = KeyCode::None, KeyCode altPositive = KeyCode::None);
    static InputAxis Mouse(std::string name, MouseAxis axis, float sensitivity = 0.1f);
    static InputAxis Pad(std::string name, GamepadAxis axis, bool invert = false, float dead = 0.19f);
};

// The game's axis table: keyboard "Horizontal" / "Vertical" (arrows and WASD), "Jump", the mouse,
// "Fire1".."Fire3", "Submit", "Cancel", and the pad names (sticks, triggers, face and shoulder
// buttons, stick clicks). Pad buttons use the Xbox numbering of KeyCode.
std::vector<InputAxis> DefaultInputAxes();

}  // namespace eng
