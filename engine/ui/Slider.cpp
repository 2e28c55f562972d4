/*
 * Turns presses, drags and directional moves into a clamped value, and shows that value through
 * the anchors of the fill and handle. Input reaches SetValue, which stores the result and fires
 * the event on a change. The rectangles are not touched there: LayoutChildren reads the value back
 * as a 0..1 fraction and places both.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

namespace eng {

// Sorts the bounds first, so minValue may lie above maxValue. NaN becomes the lower bound, which
// keeps it out of value_ and the anchors.
float Slider::Clamp(float v) const {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (std::isnan(v)) v = lo;
    v = Mathf::Clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

// Compares with the clamped old value, not the raw value_, so a change is judged by what value()
// reported.
void Slider::SetValue(float v) {
    const float before = value();
    value_ = Clamp(v);
    if (value_ != before) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    return Mathf::InverseLerp(minValue, maxValue, value());
}

void Slider::SetNormalizedValue(float t) { SetValue(Mathf::Lerp(minValue, maxValue, Mathf::Clamp01(t))); }

void Slider::SetFromPointer(const PointerEventData& e) {
    // The track is the area the fill (or handle) moves in: its parent's rectangle.
    const RectTransform* track = nullptr;
    // The fill's parent wins; the handle's is tried only when the fill gives no rectangle, and the
    // slider's own rectangle comes last.
    for (const Ref<RectTransform>* r : {&fillRect, &handleRect})
        if (const RectTransform* rt = r->get())
            if (Transform* p = rt->transform().parent())
                if ((track = p->gameObject().GetComponent<RectTransform>())) break;
    if (!track) track = GetComponent<RectTransform>();
    if (!track) return;
    const Vector2 local = track->ScreenToLocal(e.position);
    const Rect r = track->rect();
    const bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    float t = horizontal ? Mathf::InverseLerp(r.xMin(), r.xMax(), local.x) : Mathf::InverseLerp(r.yMin(), r.yMax(), local.y);
    // Reversed directions count from the far end: a press a quarter of the way from the left gives
    // 0.75 in RightToLeft.
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e);
}

bool Slider::OnMove(MoveDirection direction) {
    const bool horizontal = this->direction == SliderDirection::LeftToRight || this->direction == SliderDirection::RightToLeft;
    const bool alongLeftRight = direction == MoveDirection::Left || direction == MoveDirection::Right;
    // Returning false leaves a move across the slider's axis unhandled.
    if (horizontal != alongLeftRight || !IsInteractable()) return false;
    const bool up = direction == MoveDirection::Right || direction == MoveDirection::Up;
    const bool reverse = this->direction == SliderDirection::RightToLeft || this->direction == SliderDirection::TopToBottom;
    float step = std::fabs(maxValue - minValue) / 20.0f;
    // Whole-number sliders step by at least 1: a range of 0..3 gives 0.15, which rounds to 0 and
    // would never move.
    if (wholeNumbers) step = std::max(1.0f, std::round(step));
    // A reversed direction and a reversed range each flip the sign, so both together cancel out.
    const float sign = (up != reverse) == (maxValue >= minValue) ? 1.0f : -1.0f;
    SetValue(value() + sign * step);
    return true;
}

void Slider::LayoutChildren() {
    // A changed range re-clamps the stored value (and says so).
    if (const float clamped = Clamp(value_); clamped != value_) {
        // Stored before the event fires, so listeners that read value() get the new one.
        value_ = clamped;
        onValueChanged.Invoke(value_);
    }
    const float t = normalizedValue();
    const bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
    if (RectTransform* fill = fillRect.get()) {
        Vector2 lo(0, 0), hi(1, 1);
        if (reverse)
            lo[axis] = 1.0f - t;
        else
            hi[axis] = t;
        fill->anchorMin = lo;
        fill->anchorMax = hi;
    }
    if (RectTransform* handle = handleRect.get()) {
        Vector2 lo(0, 0), hi(1, 1);
        // Equal anchors along the axis pin the handle to a point, leaving its length there to
        // sizeDelta.
        lo[axis] = hi[axis] = reverse ? 1.0f - t : t;
        handle->anchorMin = lo;
        handle->anchorMax = hi;
    }
}

}  // namespace eng
