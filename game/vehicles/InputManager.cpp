/*
 * Keeps inputDevice matched to what the player last used. Update polls the joystick first and the
 * keyboard second, and the static instance gives other code access to the result and to the
 * control names.
 */
#include "game/vehicles/InputManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"

namespace game {

void InputManager::Awake() {
    instance = this;
    if (dontDestroyOnLoad) eng::DontDestroyOnLoad(&gameObject());
}

void InputManager::OnDestroy() {
    // A newer manager may already have taken the slot in its Awake, and that one must stay
    // registered.
    if (instance == this) instance = nullptr;
}

bool InputManager::ControllerActivityDetected() {
    for (int button = 0; button < eng::kJoystickButtonCount; ++button)
        if (eng::Input::GetKey(eng::JoystickButton(1, button))) return true;
    for (const char* axis : {"LeftAnalogHorizontal", "LeftAnalogVertical", "Triggers",
                             "RightAnalogHorizontal", "RightAnalogVertical"})
        if (eng::Input::GetAxis(axis) != 0.0f) return true;
    return false;
}

void InputManager::Update() {
    if (!autoDetectInputDevice) return;
    const bool controllerActive = ControllerActivityDetected();
    if (inputDevice != InputDevice::XboxController && controllerActive) {
        inputDevice = InputDevice::XboxController;
        eng::Log::Info("Switched to Controller input");
    }
    if (inputDevice == InputDevice::Keyboard) return;
    // Going back to the keyboard takes a fresh key press while the controller is idle; merely
    // letting go of the sticks changes nothing.
    if (!controllerActive && eng::Input::anyKeyDown()) {
        inputDevice = InputDevice::Keyboard;
        eng::Log::Info("Switched to Keyboard input");
    }
}

}  // namespace game
