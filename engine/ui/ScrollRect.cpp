/*
 * Moves the content by changing its anchoredPosition, from drags, the wheel, normalised positions
 * or inertia. The drag and wheel handlers apply the raw move; LayoutChildren adds inertia and then
 * pulls the content back inside when movementType is Clamped. Measure computes the rectangles
 * afresh from the anchors, so a changed anchoredPosition counts at once, before the next layout.
 * velocity_ is built up in OnDrag and spent in LayoutChildren.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

namespace eng {

ScrollRect::ScrollRect(const ScrollRect& o)
    : Behaviour(o), content(o.content), viewport(o.viewport), horizontal(o.horizontal), vertical(o.vertical),
      movementType(o.movementType), inertia(o.inertia), decelerationRate(o.decelerationRate),
      scrollSensitivity(o.scrollSensitivity), onValueChanged(o.onValueChanged) {}

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return GetComponent<RectTransform>();
}

bool ScrollRect::Measure(Rect& view, Rect& bounds) const {
    const RectTransform* self = GetComponent<RectTransform>();
    const RectTransform* c = content.get();
    if (!self || !c) return false;
    const RectTransform* v = viewport.get();
    view = v ? v->CalculateRect(self->rect()) : self->rect();
    Vector2 pivotPos;
    const Rect cr = c->CalculateRect(view, &pivotPos);
    // cr is relative to the content's own pivot; adding pivotPos brings it into the view's
    // coordinates, where the two can be compared.
    bounds = Rect(pivotPos + cr.min(), cr.size());
    return true;
}

// How far the content must move so it covers the view (or, when smaller, sits at the top left).
Vector2 ScrollRect::ClampOffset(const Rect& view, const Rect& b) const {
    Vector2 d;
    // Content 250 wide at 20..270 in a view 0..100 leaves a gap on the left, so d.x = -20; at
    // -200..50 the gap is on the right and d.x = 50.
    if (b.width > view.width) {
        if (b.xMin() > view.xMin()) d.x = view.xMin() - b.xMin();
        else if (b.xMax() < view.xMax()) d.x = view.xMax() - b.xMax();
    } else {
        d.x = view.xMin() - b.xMin();
    }
    if (b.height > view.height) {
        if (b.yMin() > view.yMin()) d.y = view.yMin() - b.yMin();
        else if (b.yMax() < view.yMax()) d.y = view.yMax() - b.yMax();
    } else {
        d.y = view.yMax() - b.yMax();
    }
    return d;
}

float ScrollRect::horizontalNormalizedPosition() const {
    Rect view, b;
    if (!Measure(view, b) || b.width <= view.width) return 0.0f;
    return Mathf::Clamp01((view.xMin() - b.xMin()) / (b.width - view.width));
}

float ScrollRect::verticalNormalizedPosition() const {
    Rect view, b;
    if (!Measure(view, b) || b.height <= view.height) return 0.0f;
    return Mathf::Clamp01((view.yMin() - b.yMin()) / (b.height - view.height));
}

void ScrollRect::SetNormalizedAxis(int axis, float v) {
    Rect view, b;
    RectTransform* c = content.get();
    if (!c || !Measure(view, b)) return;
    v = Mathf::Clamp01(v);
    const float size = axis == 0 ? b.width - view.width : b.height - view.height;
    if (size <= 0.0f) return;
    const float current = axis == 0 ? view.xMin() - b.xMin() : view.yMin() - b.yMin();
    // Raising the value moves the content the other way: with size 200, current 50 and v 0.5 the
    // target is 100, so anchoredPosition drops by 50.
    c->anchoredPosition[axis] -= v * size - current;
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    SetNormalizedAxis(0, p.x);
    SetNormalizedAxis(1, p.y);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    RectTransform* v = viewRect();
    RectTransform* c = content.get();
    if (!v || !c || !isActiveAndEnabled()) return;
    dragging_ = true;
    velocity_ = {};
    // Measured in the view's units, since the content moves under the finger during the drag and
    // could not serve as a fixed reference.
    dragStartLocal_ = v->ScreenToLocal(e.position);
    contentStart_ = c->anchoredPosition;
    lastContent_ = c->anchoredPosition;
    lastTime_ = Time::unscaledTime();
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* v = viewRect();
    RectTransform* c = content.get();
    if (!dragging_ || !v || !c) return;
    Vector2 delta = v->ScreenToLocal(e.position) - dragStartLocal_;
    if (!horizontal) delta.x = 0.0f;
    if (!vertical) delta.y = 0.0f;
    c->anchoredPosition = contentStart_ + delta;
    const float now = Time::unscaledTime();
    const float dt = now - lastTime_;
    if (dt > 1e-4f) {
        // Averages the newest speed with the old one, which smooths uneven samples: 10 units in
        // 0.02 s is 500 per second, and from rest velocity_ becomes 250.
        velocity_ = Vector2::Lerp(velocity_, (c->anchoredPosition - lastContent_) / dt, 0.5f);
        lastTime_ = now;
    }
    lastContent_ = c->anchoredPosition;
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
    if (!inertia) velocity_ = {};
}

void ScrollRect::OnScroll(PointerEventData& e) {
    RectTransform* c = content.get();
    if (!c || !isActiveAndEnabled()) return;
    Vector2 d = e.scrollDelta;
    // A vertical-only view scrolls with either wheel axis.
    if (vertical && !horizontal && d.y == 0.0f) d.y = d.x;
    // Cleared only after the line above, which may have used d.x as the vertical step.
    if (!horizontal) d.x = 0.0f;
    if (!vertical) d.y = 0.0f;
    c->anchoredPosition += Vector2(-d.x, -d.y) * scrollSensitivity;
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::LayoutChildren() {
    RectTransform* c = content.get();
    Rect view, b;
    if (!c || !Measure(view, b)) return;
    const float dt = Time::unscaledDeltaTime();
    if (!dragging_ && inertia && velocity_.sqrMagnitude() > 1e-4f && dt > 0.0f) {
        c->anchoredPosition += velocity_ * dt;
        // Decay follows elapsed time, not frame count: at 0.135, a speed of 1000 falls to about
        // 367 after half a second, however many frames that took.
        velocity_ *= std::pow(decelerationRate, dt);
        if (velocity_.sqrMagnitude() < 1.0f) velocity_ = {};
        // The glide has moved the content, so the clamp below needs new bounds.
        Measure(view, b);
    }
    if (movementType == MovementType::Clamped) {
        const Vector2 d = ClampOffset(view, b);
        if (d.x != 0.0f || d.y != 0.0f) {
            c->anchoredPosition += d;
            // Only the axis that hit an edge stops; the other keeps gliding.
            if (d.x != 0.0f) velocity_.x = 0.0f;
            if (d.y != 0.0f) velocity_.y = 0.0f;
        }
    }
}

}  // namespace eng
