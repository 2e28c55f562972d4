/*
 * Computes where a rectangle lands in its parent and converts between its local units and screen
 * pixels. ApplyLayout first folds outside Transform moves into anchoredPosition, then stores rect_
 * and writes the pivot's place to the Transform. The corner and hit queries combine that stored
 * rect_ with the Transform's matrix, so edits to anchors or sizeDelta reach them only after the
 * next layout.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Matrix4x4.h"

namespace eng {

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    // With margins left 10 and right 30 in a parent 200 wide, sizeDelta.x is -40 and
    // anchoredPosition.x is -10: 160 wide, from 10 to 170.
    sizeDelta = {-(left + right), -(bottom + top)};
    anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
    pivot = {0.5f, 0.5f};
}

// Reads the parent's size from its last layout; with no RectTransform on the parent, the span
// counts as zero and sizeDelta becomes the size itself.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = axis == Axis::Horizontal ? 0 : 1;
    Transform* p = transform().parent();
    const RectTransform* pr = p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
    const float parentSize = pr ? (i == 0 ? pr->rect().width : pr->rect().height) : 0.0f;
    // sizeDelta is the size beyond the anchors' span.
    sizeDelta[i] = size - (anchorMax[i] - anchorMin[i]) * parentSize;
}

Rect RectTransform::CalculateRect(const Rect& parent, Vector2* pivotPosition) const {
    const Vector2 pmin = parent.min(), psize = parent.size();
    const Vector2 aMin = pmin + Vector2::Scale(anchorMin, psize);
    const Vector2 aMax = pmin + Vector2::Scale(anchorMax, psize);
    // Anchors 0.25 and 0.75 in a parent from -100 to 100 span -50 to 50; a sizeDelta of 20 makes
    // that 120 wide.
    const Vector2 size = (aMax - aMin) + sizeDelta;
    const Vector2 reference = aMin + Vector2::Scale(aMax - aMin, pivot);
    if (pivotPosition) *pivotPosition = reference + anchoredPosition;
    return Rect(-Vector2::Scale(pivot, size), size);
}

void RectTransform::SyncFromTransform() {
    // Someone moved the Transform since the last layout: carry that move into anchoredPosition.
    const Vector3 lp = transform().localPosition();
    // Before the first layout lastLocal_ holds no layout result to compare with.
    if (laidOut_ && (lp.x != lastLocal_.x || lp.y != lastLocal_.y))
        anchoredPosition += Vector2(lp.x - lastLocal_.x, lp.y - lastLocal_.y);
}

void RectTransform::ApplyLayout(const Rect& parentRect) {
    // Must run before the position is written below, or a move made by other code would be
    // overwritten and lost.
    SyncFromTransform();
    Vector2 p;
    rect_ = CalculateRect(parentRect, &p);
    const Vector3 lp = transform().localPosition();
    if (lp.x != p.x || lp.y != p.y) transform().SetLocalPosition(Vector3(p.x, p.y, lp.z));
    lastLocal_ = p;
    laidOut_ = true;
}

void RectTransform::SetRootRect(Vector2 size) {
    rect_ = Rect(-Vector2::Scale(pivot, size), size);
    const Vector3 lp = transform().localPosition();
    // The root's Transform stays where it is; only its current place is recorded.
    lastLocal_ = Vector2(lp.x, lp.y);
    laidOut_ = true;
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    const Matrix4x4 m = transform().localToWorldMatrix();
    const Rect& r = rect_;
    corners[0] = m.MultiplyPoint3x4(Vector3(r.xMin(), r.yMin(), 0));
    corners[1] = m.MultiplyPoint3x4(Vector3(r.xMin(), r.yMax(), 0));
    corners[2] = m.MultiplyPoint3x4(Vector3(r.xMax(), r.yMax(), 0));
    corners[3] = m.MultiplyPoint3x4(Vector3(r.xMax(), r.yMin(), 0));
}

Rect RectTransform::screenRect() const {
    Vector3 c[4];
    GetWorldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vector3& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

Vector2 RectTransform::ScreenToLocal(Vector2 s) const {
    const Matrix4x4 inv = transform().localToWorldMatrix().inverse();
    const Vector3 l = inv.MultiplyPoint3x4(Vector3(s.x, s.y, transform().position().z));
    return {l.x, l.y};
}

bool RectTransform::ContainsScreenPoint(Vector2 s) const {
    const Vector2 l = ScreenToLocal(s);
    return l.x >= rect_.xMin() && l.x <= rect_.xMax() && l.y >= rect_.yMin() && l.y <= rect_.yMax();
}

}  // namespace eng
