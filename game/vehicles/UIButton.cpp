/*
 * The pointer events record whether the button is held; Update then moves the value up or down by
 * frame time and shows it.
 */
#include "game/vehicles/UIButton.h"

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Graphic.h"

namespace game {

void UIButton::OnPointerDown(eng::PointerEventData&) {
    buttonPressed = true;
}

void UIButton::OnPointerUp(eng::PointerEventData&) {
    buttonPressed = false;
}

void UIButton::Update() {
    const float step = inputSensitivity * eng::Time::deltaTime();
    // At 1.5 per second a full press takes about 0.67 s, and the clamp holds the ends.
    inputValue = eng::Mathf::Clamp01(inputValue + (buttonPressed ? step : -step));
    ShowValue();
}

void UIButton::ShowValue() {
    if (eng::Graphic* g = highlight.get()) {
        eng::Color c = g->color();
        c.a = inputValue;
        g->SetColor(c);
    }
}

void UIButton::OnDisable() {
    buttonPressed = false;
    inputValue = 0.0f;
    ShowValue();
}

}  // namespace game
