/*
 * Turns one pointer's press and drag into a stick value. The first press claims the stick and
 * stores its pointerId, drags by other pointers are ignored, and MoveTo and Release update the
 * knob and value_ together.
 */
#include "engine/ui/OnScreenStick.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace eng {

void OnScreenStick::OnPointerDown(PointerEventData& e) {
    // A second finger landing on the stick does not steal it from the first.
    if (pressed_) return;
    e.Use();
    pressed_ = true;
    pointerId_ = e.pointerId;
    MoveTo(e.position);
}

void OnScreenStick::OnDrag(PointerEventData& e) {
    if (!pressed_ || e.pointerId != pointerId_) return;
    e.Use();
    MoveTo(e.position);
}

void OnScreenStick::OnPointerUp(PointerEventData& e) {
    if (e.pointerId == pointerId_) Release();
}

void OnScreenStick::OnEndDrag(PointerEventData& e) {
    if (e.pointerId == pointerId_) Release();
}

void OnScreenStick::OnDisable() {
    Release();
}

void OnScreenStick::MoveTo(Vector2 screenPoint) {
    auto* rt = GetComponent<RectTransform>();
    if (!rt || range <= 0.0f) return;
    const Vector2 offset = Vector2::ClampMagnitude(rt->ScreenToLocal(screenPoint), range);
    if (auto* k = knob.get()) k->anchoredPosition = offset;
    const Vector2 v = offset / range;
    // The dead zone cuts off without rescaling: at range 90 an offset of 9 gives 0.1 and reads
    // zero, while 18 gives 0.2 and stays 0.2.
    value_ = v.magnitude() < deadZone ? Vector2{} : v;
}

void OnScreenStick::Release() {
    pressed_ = false;
    value_ = {};
    if (auto* k = knob.get()) k->anchoredPosition = {};
}

}  // namespace eng
