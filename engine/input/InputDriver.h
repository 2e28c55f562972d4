#pragma once
#include <string>
#include <string_view>

#include "engine/input/InputAxis.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace eng {

class InputSystem;

// Scripted input for tests and headless runs: what it sets is seen from the next frame on, exactly
// as if SDL had delivered it between frames. Works on the current engine's input system.
class InputDriver {
public:
    InputDriver();

    void PressKey(KeyCode key);
    void ReleaseKey(KeyCode key);
    void SetKey(KeyCode key, bool down);

    // Pointer in pixels, origin bottom-left.
    void MoveMouse(Vector2 pixels);
    void MoveMouseBy(Vector2 delta);
    void PressMouseButton(int button = 0);
    void ReleaseMouseButton(int button = 0);
    void Scroll(Vector2 steps);

    // Fingers by any id the test picks; the reported fingerId is the lowest free index.
    void TouchDown(int id, Vector2 pixels);
    void TouchMove(int id, Vector2 pixels);
    void TouchUp(int id);
    // Pretends the device has (or lacks) a touch screen; a TouchDown also marks one present.
    void SetTouchScreenPresent(bool present);

    // Tilt in g; ClearTilt goes back to the devices and the desktop tilt.
    void SetTilt(Vector3 g);
    void ClearTilt();

    // A virtual pad in the next free slot (0..3, joystick 1..4); -1 when all are taken.
    int PlugController(std::string name = "Virtual Controller");
    void UnplugController(int slot);
    void PressPadButton(int slot, int button);  // Xbox numbering, 0..19
    void ReleasePadButton(int slot, int button);
    void SetPadAxis(int slot, GamepadAxis axis, float value);

    // Forces a named axis to a value until cleared.
    void SetAxis(std::string_view name, float value);
    void ClearAxis(std::string_view name);

    void TypeText(std::string_view utf8);
    void SetScreenSize(int width, int height);

    InputSystem& system();

private:
    InputSystem* system_;
};

}  // namespace eng
