#pragma once
#include <string_view>

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

union SDL_Event;

namespace eng {

// Read-anywhere view of this frame's input, kept by the InputSystem of the current engine. Values
// change only at the start of a frame, so "down this frame" is true for exactly one frame. With no
// engine every read is neutral (false, 0, no touches).
class Input {
public:
    // The window loop hands every SDL event here before the frame that should see it.
    static void ProcessSdlEvent(const SDL_Event& event);
    // Opens the game-controller and sensor subsystems for hot-plugged pads and device tilt; called
    // by the app after SDL_Init (also done on the first event when an SDL window is up).
    static void InitControllers();

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();      // any key, mouse or joystick button held
    static bool anyKeyDown();  // any key, mouse or joystick button went down this frame

    // Named axes and buttons of the axis table; an unknown name logs once and reads 0 / false.
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);

    // Pointer in pixels, origin at the bottom left of the window (z is 0).
    static Vector3 mousePosition();
    static Vector2 mouseDelta();        // movement this frame in pixels, y up
    static Vector2 mouseScrollDelta();  // wheel steps this frame
    static bool mousePresent();
    static bool GetMouseButton(int button);  // 0 left, 1 right, 2 middle
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    // Touches this frame. On a desktop with no touch screen the left mouse button acts as touch 0
    // (see touchesFromMouse) unless SetMouseAsTouch(false).
    static int touchCount();
    static Touch GetTouch(int index);  // out of range: a neutral touch, logged once
    static bool touchesFromMouse();    // true while touch 0 is the emulated mouse
    static void SetMouseAsTouch(bool enabled);
    // True on a device with a touch screen (the platform reports one, or a finger has touched it);
    // false on a plain desktop, where the mouse's emulated touch does not count.
    static bool touchScreenPresent();

    // Device tilt in g: the device's accelerometer, else a pad's, else the desktop tilt (a setting
    // or the tilt keys); zero when none.
    static Vector3 acceleration();

    // Text typed this frame (UTF-8), for focused text fields.
    static std::string_view inputString();

    static int connectedControllerCount();
};

}  // namespace eng
