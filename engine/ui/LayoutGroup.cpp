/*
 * Sizes a group to its children and places them in a row or column. FitSize writes the group's own
 * size and LayoutChildren reads the resulting rectangle, so fitting has to come first. Both read
 * the children's sizeDelta, so a nested group must be fitted before its parent.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace eng {
namespace {
template <class F>
void ForEachChild(const GameObject& go, F&& f) {
    for (Transform* t : go.transform().children()) {
        GameObject& c = t->gameObject();
        // Inactive children take no space and add no spacing.
        if (!c.activeSelf() || c.isDestroyed()) continue;
        if (RectTransform* rt = c.GetComponent<RectTransform>()) f(*rt);
    }
}
}  // namespace

void LayoutGroup::FitSize() {
    if (!fitContent || !isActiveAndEnabled()) return;
    RectTransform* self = GetComponent<RectTransform>();
    if (!self) return;
    const int a = axis == Axis::Vertical ? 1 : 0;
    float total = 0.0f;
    int count = 0;
    ForEachChild(gameObject(), [&](RectTransform& rt) {
        total += rt.sizeDelta[a];
        ++count;
    });
    // Spacing lies between children only. Three children of 40 with spacing 10 and padding 5 at
    // both ends give 120 + 20 + 10 = 150; with no children just the padding remains.
    total += spacing * static_cast<float>(std::max(count - 1, 0));
    total += a == 1 ? padding.top + padding.bottom : padding.left + padding.right;
    // Anchored along the axis the size is the span plus sizeDelta: keep the span out.
    self->anchorMax[a] = self->anchorMin[a];
    self->sizeDelta[a] = total;
}

void LayoutGroup::LayoutChildren() {
    const RectTransform* self = GetComponent<RectTransform>();
    if (!self) return;
    const Rect r = self->rect();
    const bool vertical = axis == Axis::Vertical;
    const float innerW = r.width - padding.left - padding.right;
    const float innerH = r.height - padding.top - padding.bottom;
    const int align = static_cast<int>(childAlignment);
    const int column = align % 3, row = align / 3;

    float used = 0.0f;
    int count = 0;
    ForEachChild(gameObject(), [&](RectTransform& rt) {
        used += vertical ? rt.sizeDelta.y : rt.sizeDelta.x;
        ++count;
    });
    used += spacing * static_cast<float>(std::max(count - 1, 0));
    // Content that is too long leaves no spare room and starts at the padding. With 200 inside and
    // 140 used, middle alignment starts 30 in.
    const float spare = std::max((vertical ? innerH : innerW) - used, 0.0f);
    const float mainAlign = vertical ? (row == 0 ? 0.0f : row == 1 ? 0.5f : 1.0f) : (column == 0 ? 0.0f : column == 1 ? 0.5f : 1.0f);
    float cursor = spare * mainAlign;

    ForEachChild(gameObject(), [&](RectTransform& rt) {
        float w = rt.sizeDelta.x, h = rt.sizeDelta.y;
        // Only the size across the axis is replaced, so the total summed above still holds.
        if (vertical && childControlWidth) w = innerW;
        if (!vertical && childControlHeight) h = innerH;
        // Offsets of the child's top-left corner from the group's top-left corner (x right, y down).
        float left, top;
        if (vertical) {
            left = padding.left + (innerW - w) * (column == 0 ? 0.0f : column == 1 ? 0.5f : 1.0f);
            top = padding.top + cursor;
            cursor += h + spacing;
        } else {
            left = padding.left + cursor;
            top = padding.top + (innerH - h) * (row == 0 ? 0.0f : row == 1 ? 0.5f : 1.0f);
            cursor += w + spacing;
        }
        rt.anchorMin = rt.anchorMax = {0.0f, 1.0f};
        rt.sizeDelta = {w, h};
        // Moves from the top-left corner to the pivot, with y pointing up. A 100 x 40 child with a
        // central pivot at left 10, top 20 gets (60, -40).
        rt.anchoredPosition = {left + rt.pivot.x * w, -top - (1.0f - rt.pivot.y) * h};
    });
}

}  // namespace eng
