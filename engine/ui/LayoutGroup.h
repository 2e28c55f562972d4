#pragma once
#include "engine/core/Behaviour.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/EventHandlers.h"

namespace eng {

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
};

// Arranges the active children in a column or a row, each at its own size (sizeDelta) unless the
// group controls their size across the axis, with padding, spacing and an alignment. With
// fitContent the group's own size along the axis grows to hold its children (scroll lists).
class LayoutGroup : public Behaviour, public ILayoutController {
public:
    enum class Axis { Horizontal, Vertical };
    Axis axis = Axis::Vertical;
    RectOffset padding;
    float spacing = 0.0f;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = false;   // children take the group's inner width (vertical groups)
    bool childControlHeight = false;  // children take the group's inner height (horizontal groups)
    bool fitContent = false;

    void FitSize() override;
    void LayoutChildren() override;

protected:
    LayoutGroup() = default;
    LayoutGroup(const LayoutGroup& other) = default;
};

class VerticalLayoutGroup : public LayoutGroup {
public:
    VerticalLayoutGroup() { axis = Axis::Vertical; }
};

class HorizontalLayoutGroup : public LayoutGroup {
public:
    HorizontalLayoutGroup() { axis = Axis::Horizontal; }
};

}  // namespace eng
