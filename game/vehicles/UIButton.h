#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"

namespace eng {
class Graphic;
}

namespace game {

// An on-screen driving button whose value rises smoothly while it is held and falls back when it
// is let go, so a tap gives a touch of throttle and a hold gives all of it.
class UIButton : public eng::Behaviour, public eng::IPointerDownHandler, public eng::IPointerUpHandler {
public:
    enum class ButtonAction {
        Accelerate = 0,
        Brake = 1,
        Handbrake = 2,
        SteerLeft = 3,
        SteerRight = 4,
        Nitro = 5,
        SwitchCamera = 6,
        Respawn = 7,
        Pause = 8,
    };

    ButtonAction buttonAction = ButtonAction::Accelerate;
    float inputValue = 0.0f;        // 0..1
    float inputSensitivity = 1.5f;  // units per second
    bool buttonPressed = false;
    // Optional: a graphic whose opacity follows the value, so the thumb sees the press.
    eng::Ref<eng::Graphic> highlight;

    void OnPointerDown(eng::PointerEventData& e) override;
    void OnPointerUp(eng::PointerEventData& e) override;
    void Update() override;

protected:
    // A hidden panel gets no pointer-up: let go, so the button is not held when it shows again.
    void OnDisable() override;

private:
    void ShowValue();
};

}  // namespace game
