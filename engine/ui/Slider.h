#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace eng {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between minValue and maxValue set by pressing or dragging along the track. The value
// is clamped on every set and read clamped after the range changes (the bar stops at its
// maximum). onValueChanged fires when the value changes.
class Slider : public Selectable, public IDragHandler, public ILayoutController {
public:
    Slider() = default;
    Slider(const Slider& other) = default;

    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;    // stretched from the start to the value
    Ref<RectTransform> handleRect;  // placed at the value
    UIEvent<float> onValueChanged;

    float value() const { return Clamp(value_); }
    void SetValue(float v);
    void SetValueWithoutNotify(float v) { value_ = Clamp(v); }
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    // Selected, the moves along its direction step the value by a twentieth of the range.
    bool OnMove(MoveDirection direction) override;
    void LayoutChildren() override;

private:
    float Clamp(float v) const;
    void SetFromPointer(const PointerEventData& e);
    float value_ = 0.0f;
};

}  // namespace eng
