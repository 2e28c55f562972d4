#pragma once
#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace eng {

// The rectangle of an interface element, placed in its parent's rectangle by anchors (fractions of
// the parent), a pivot (fraction of itself), the pivot's offset from the anchors and the size beyond
// the anchors. It sits beside the object's Transform: the layout pass writes the pivot's place into
// the Transform's local position, and a Transform moved by other code (a tween, SetParent) moves
// anchoredPosition with it, so both stay one state. Units are canvas units (reference pixels);
// world positions are screen pixels.
class RectTransform : public Component {
public:
    RectTransform() = default;
    RectTransform(const RectTransform& other) = default;

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100.0f, 100.0f};
    Vector2 pivot{0.5f, 0.5f};

    // Anchors at the parent's corners with no margin: fills the parent.
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    void SetAnchors(Vector2 min, Vector2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    enum class Axis { Horizontal, Vertical };
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // Local rectangle relative to the pivot, as of the last layout pass.
    const Rect& rect() const { return rect_; }
    Vector2 size() const { return rect_.size(); }
    // Corners in screen pixels: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vector3 corners[4]) const;
    // The axis-aligned screen rectangle around the corners.
    Rect screenRect() const;
    // Whether a screen point falls inside the (possibly rotated) rectangle.
    bool ContainsScreenPoint(Vector2 screenPoint) const;
    // A screen point in this rectangle's local units (relative to the pivot).
    Vector2 ScreenToLocal(Vector2 screenPoint) const;

    // Layout pass: where this rectangle lands inside a parent rectangle (parent-local, relative to
    // the parent's pivot). Writes rect() and the Transform's local x and y.
    void ApplyLayout(const Rect& parentRect);
    // The same computation without side effects: the rectangle and the pivot's place in the parent.
    Rect CalculateRect(const Rect& parentRect, Vector2* pivotPosition = nullptr) const;
    // Used by the canvas root, whose rectangle is the screen.
    void SetRootRect(Vector2 size);

private:
    void SyncFromTransform();
    Rect rect_;
    Vector2 lastLocal_;
    bool laidOut_ = false;
};

}  // namespace eng
