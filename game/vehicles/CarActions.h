#pragma once
#include "engine/input/InputAction.h"

namespace eng {
class InputActionMap;
}

namespace game {

class CarControls;

// A light view on the "Car" map of the truck's controls: its five actions, the map itself, and
// receivers that hear every action's press and release.
class CarActions {
public:
    // Called on each action's start, performance and cancel (release).
    class ICarActions {
    public:
        virtual ~ICarActions() = default;
        virtual void OnDirection(const eng::InputAction::CallbackContext& context) = 0;
        virtual void OnReset(const eng::InputAction::CallbackContext& context) = 0;
        virtual void OnBrake(const eng::InputAction::CallbackContext& context) = 0;
        virtual void OnNOS(const eng::InputAction::CallbackContext& context) = 0;
        virtual void OnHandBrake(const eng::InputAction::CallbackContext& context) = 0;
    };

    explicit CarActions(CarControls& wrapper) : wrapper_(&wrapper) {}

    // Null only when the description lacked the name (logged when the controls were made).
    eng::InputAction* Direction() const;
    eng::InputAction* Reset() const;
    eng::InputAction* Brake() const;
    eng::InputAction* NOS() const;
    eng::InputAction* HandBrake() const;
    eng::InputActionMap* Get() const;

    void Enable();
    void Disable();
    bool enabled() const;

    // A receiver added twice hears each event once.
    void AddCallbacks(ICarActions& receiver);
    void RemoveCallbacks(ICarActions& receiver);
    // Removes every receiver, then adds this one (none when null).
    void SetCallbacks(ICarActions* receiver);

private:
    CarControls* wrapper_;
};

}  // namespace game
