#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventHandlers.h"

namespace eng {

class RectTransform;

// A thumb stick drawn on screen. Pressing inside its rectangle and dragging moves the knob (a child
// placed at the finger, at most `range` canvas units from the centre); value() is the knob's
// offset over range, each axis -1..1, zero inside the dead zone. Releasing the finger, or hiding
// the stick, springs it back to the centre. The stick's pivot should be its centre.
class OnScreenStick : public Behaviour,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IDragHandler,
                      public IEndDragHandler {
public:
    OnScreenStick() = default;
    OnScreenStick(const OnScreenStick& other) = default;

    Ref<RectTransform> knob;
    float range = 90.0f;     // canvas units from the centre to full deflection
    float deadZone = 0.12f;  // deflections shorter than this (0..1) read zero

    Vector2 value() const { return value_; }
    bool pressed() const { return pressed_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

protected:
    void OnDisable() override;

private:
    void MoveTo(Vector2 screenPoint);
    void Release();
    Vector2 value_;
    bool pressed_ = false;
    int pointerId_ = 0;
};

}  // namespace eng
