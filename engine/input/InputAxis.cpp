/*
 * Builds the table of named axes and buttons. Three factories fill in an entry for keys, mouse
 * movement or a pad axis, and DefaultInputAxes combines them into the standard list. Names are not
 * unique: "Horizontal" and "Vertical" each have a key entry and a stick entry, and "Submit" and
 * "Cancel" have a keyboard and a pad entry. A lookup that stopped at the first match would miss
 * the pad.
 */
#include "engine/input/InputAxis.h"

namespace eng {

// Leaves sensitivity, gravity, dead and snap at the struct's defaults; callers adjust them on the
// returned copy.
InputAxis InputAxis::Buttons(std::string name, KeyCode negative, KeyCode positive, KeyCode altNegative,
                             KeyCode altPositive) {
    InputAxis a;
    a.name = std::move(name);
    a.source = AxisSource::Keys;
    a.negativeButton = negative;
    a.positiveButton = positive;
    a.altNegativeButton = altNegative;
    a.altPositiveButton = altPositive;
    return a;
}

InputAxis InputAxis::Mouse(std::string name, MouseAxis axis, float sensitivity) {
    InputAxis a;
    a.name = std::move(name);
    a.source = AxisSource::MouseMovement;
    a.mouseAxis = axis;
    a.sensitivity = sensitivity;
    // Zeroed in place of the struct's defaults, so no fall-back rate or dead zone is set for mouse
    // movement.
    a.gravity = 0.0f;
    a.dead = 0.0f;
    return a;
}

InputAxis InputAxis::Pad(std::string name, GamepadAxis axis, bool invert, float dead) {
    InputAxis a;
    a.name = std::move(name);
    a.source = AxisSource::Joystick;
    a.padAxis = axis;
    a.invert = invert;
    a.dead = dead;
    // Set explicitly, because the struct's default rates serve the ramping keys, while a stick or
    // trigger already reports a graded position.
    a.sensitivity = 1.0f;
    a.gravity = 0.0f;
    return a;
}

// Returns a new table by value on each call, so changing one result leaves others alone.
std::vector<InputAxis> DefaultInputAxes() {
    std::vector<InputAxis> t;
    // Keyboard steering: digital keys ramp at 3 units/s and fall back at 3 units/s; reversing snaps.
    InputAxis h =
        InputAxis::Buttons("Horizontal", KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::A, KeyCode::D);
    h.snap = true;
    t.push_back(h);
    InputAxis v =
        InputAxis::Buttons("Vertical", KeyCode::DownArrow, KeyCode::UpArrow, KeyCode::S, KeyCode::W);
    v.snap = true;
    t.push_back(v);
    // Menus can be driven by a pad's left stick too.
    t.push_back(InputAxis::Pad("Horizontal", GamepadAxis::LeftX));
    t.push_back(InputAxis::Pad("Vertical", GamepadAxis::LeftY));

    // Buttons read as axes jump straight to their value.
    auto instant = [](std::string name, KeyCode key, KeyCode alt = KeyCode::None) {
        InputAxis a = InputAxis::Buttons(std::move(name), KeyCode::None, key, KeyCode::None, alt);
        // At 1000 units/s, a frame of 1 ms or longer covers the whole way from 0 to 1, so no ramp
        // is visible.
        a.gravity = 1000.0f;
        a.sensitivity = 1000.0f;
        return a;
    };
    t.push_back(instant("Jump", KeyCode::Space));
    t.push_back(instant("Fire1", KeyCode::Mouse0));
    t.push_back(instant("Fire2", KeyCode::Mouse1));
    t.push_back(instant("Fire3", KeyCode::Mouse2));
    // The keypad key is the alternative within the same entry, not an entry of its own.
    t.push_back(instant("Submit", KeyCode::Return, KeyCode::KeypadEnter));
    t.push_back(instant("Cancel", KeyCode::Escape));

    t.push_back(InputAxis::Mouse("Mouse X", MouseAxis::X));
    t.push_back(InputAxis::Mouse("Mouse Y", MouseAxis::Y));
    t.push_back(InputAxis::Mouse("Mouse ScrollWheel", MouseAxis::Wheel));

    // Pad analog controls. Sticks read up and right as positive.
    t.push_back(InputAxis::Pad("LeftAnalogHorizontal", GamepadAxis::LeftX));
    t.push_back(InputAxis::Pad("LeftAnalogVertical", GamepadAxis::LeftY));
    t.push_back(InputAxis::Pad("RightAnalogHorizontal", GamepadAxis::RightX));
    t.push_back(InputAxis::Pad("RightAnalogVertical", GamepadAxis::RightY));
    t.push_back(InputAxis::Pad("RT", GamepadAxis::RightTrigger, false, 0.05f));
    t.push_back(InputAxis::Pad("LT", GamepadAxis::LeftTrigger, false, 0.05f));
    InputAxis triggers = InputAxis::Pad("Triggers", GamepadAxis::RightTrigger, false, 0.05f);
    // Starts as a right-trigger entry to take over Pad's settings and the 0.05 dead value; only
    // the source changes, and it must change before the entry is copied into the table.
    triggers.source = AxisSource::Triggers;
    t.push_back(triggers);

    // Pad buttons (Xbox numbering).
    const std::pair<const char*, int> padButtons[] = {
        {"A", 0},
        {"B", 1},
        {"X", 2},
        {"Y", 3},
        {"LB", 4},
        {"RB", 5},
        {"Back", 6},
        {"Start", 7},
        {"LeftAnalogueClick", 8},
        {"RightAnalogueClick", 9},
    };
    // Each pad button becomes a key entry with only a positive side, so its name works both as a
    // button and as an axis.
    for (const auto& [name, button] : padButtons) t.push_back(instant(name, JoystickButton(0, button)));
    // Pads also confirm and cancel in menus.
    t.push_back(instant("Submit", JoystickButton(0, 0)));
    // Buttons 0 and 1 are also listed as "A" and "B", so one press drives both names.
    t.push_back(instant("Cancel", JoystickButton(0, 1)));
    return t;
}

}  // namespace eng
