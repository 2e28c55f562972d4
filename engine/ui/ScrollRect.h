#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UIEvent.h"

namespace eng {

class RectTransform;

enum class MovementType { Unrestricted, Clamped };

// A view of a content rectangle larger than its viewport, moved by dragging or the wheel, with
// inertia. The content's place can also be set by code (content->anchoredPosition, or the
// normalised positions: 0 left / bottom, 1 right / top).
class ScrollRect : public Behaviour,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler,
                   public ILayoutController {
public:
    ScrollRect() = default;
    ScrollRect(const ScrollRect& other);

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // null: this element's own rectangle
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Clamped;
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity left after one second
    float scrollSensitivity = 60.0f;  // canvas units per wheel step
    UIEvent<Vector2> onValueChanged;

    Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    void SetNormalizedPosition(Vector2 p);
    float horizontalNormalizedPosition() const;
    float verticalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedAxis(0, v); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedAxis(1, v); }
    Vector2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {}; }

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;
    void LayoutChildren() override;

private:
    // Viewport and content rectangles in the viewport's local units, as the layout will place them.
    bool Measure(Rect& view, Rect& contentBounds) const;
    void SetNormalizedAxis(int axis, float v);
    Vector2 ClampOffset(const Rect& view, const Rect& bounds) const;
    RectTransform* viewRect() const;

    Vector2 velocity_;
    bool dragging_ = false;
    Vector2 dragStartLocal_;
    Vector2 contentStart_;
    Vector2 lastContent_;
    float lastTime_ = 0.0f;
};

}  // namespace eng
