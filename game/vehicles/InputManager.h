#pragma once
#include "engine/core/Behaviour.h"
#include "game/vehicles/KeyboardInput.h"
#include "game/vehicles/MobileInput.h"
#include "game/vehicles/XboxControllerInput.h"

namespace game {

// The scene's one input manager: names the keyboard and controller controls, holds the on-screen
// buttons, and follows the player from keyboard to controller and back.
class InputManager : public eng::Behaviour {
public:
    enum class InputDevice { Keyboard = 0, XboxController = 1 };

    static inline InputManager* instance = nullptr;

    InputDevice inputDevice = InputDevice::Keyboard;
    bool autoDetectInputDevice = true;
    KeyboardInput keyboardInput;
    XboxControllerInput xboxControllerInput;
    MobileInput mobileInput;
    bool dontDestroyOnLoad = false;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Any of joystick 1's buttons held, or any stick or trigger off centre.
    static bool ControllerActivityDetected();
};

}  // namespace game
