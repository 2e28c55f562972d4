/*
 * Holds a chosen index into a list of options and builds a pop-up to change it. A click or submit
 * toggles between Show, which creates a click-catching blocker and a panel of buttons under the
 * outermost canvas, and Hide, which destroys both. A row's button closes the list and then goes
 * through SetValue, which clamps, refreshes the caption and notifies listeners. The list reference
 * doubles as the open or closed state.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UITheme.h"

namespace eng {

// The open list, blocker and rows are left out, so a copy starts closed and can't destroy the
// pop-up of its source.
Dropdown::Dropdown(const Dropdown& o)
    : Selectable(o), options(o.options), captionText(o.captionText), onValueChanged(o.onValueChanged),
      itemHeight(o.itemHeight), value_(o.value_) {}

int Dropdown::Clamp(int v) const {
    // Without this, std::clamp would get an upper bound of -1 below its lower bound, which is
    // undefined.
    if (options.empty()) return 0;
    return std::clamp(v, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::SetValueWithoutNotify(int v) {
    value_ = Clamp(v);
    RefreshShownValue();
}

void Dropdown::SetValue(int v) {
    const int before = value_;
    SetValueWithoutNotify(v);
    // Compares after clamping: with three options and value 2, SetValue(9) stores 2 again and
    // fires nothing.
    if (value_ != before) onValueChanged.Invoke(value_);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& t : texts) options.push_back({t, nullptr});
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    // Clamps again because options is public and may have shrunk since value_ was stored.
    if (Text* t = captionText.get()) t->SetText(options.empty() ? std::string() : options[static_cast<size_t>(Clamp(value_))].text);
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    if (isExpanded())
        Hide();
    else
        Show();
}

void Dropdown::OnSubmit() {
    if (!IsInteractable()) return;
    if (isExpanded())
        Hide();
    else
        Show();
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    // The list and blocker hang under the canvas, not under this object, so they have to be
    // removed explicitly.
    Hide();
}

void Dropdown::Show() {
    if (isExpanded() || options.empty() || !isActiveAndEnabled()) return;
    // The list goes on the outermost canvas so it draws over its siblings.
    Canvas* canvas = nullptr;
    for (Transform* t = &transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>()) canvas = c;
    RectTransform* self = GetComponent<RectTransform>();
    if (!canvas || !self) return;
    RectTransform* canvasRect = canvas->rectTransform();
    Transform* root = &canvas->transform();

    GameObject* blocker = UIFactory::CreateObject("Blocker", root);
    UIFactory::Stretch(blocker);
    blocker->AddComponent<Image>()->SetColor(Color(0, 0, 0, 0));
    // The listeners hold a Ref instead of a raw pointer, so they can check that the drop-down
    // still exists when clicked.
    Ref<Dropdown> me(this);
    blocker->AddComponent<Button>()->onClick.AddListener([me] {
        if (Dropdown* d = me.get()) d->Hide();
    });
    blocker_ = blocker;

    Vector3 corners[4];
    self->GetWorldCorners(corners);
    const Vector2 bottomLeft = canvasRect->ScreenToLocal({corners[0].x, corners[0].y});
    const Vector2 topLeft = canvasRect->ScreenToLocal({corners[1].x, corners[1].y});
    const float width = self->rect().width;
    const float rowHeight = itemHeight > 0.0f ? itemHeight : self->rect().height;
    const float pad = 8.0f;
    const float height = rowHeight * static_cast<float>(options.size()) + pad * 2.0f;
    // Below the drop-down, unless that runs off the canvas: then above it.
    const Rect cr = canvasRect->rect();
    // If neither side has room, the list stays below.
    const bool above = bottomLeft.y - height < cr.yMin() && topLeft.y + height <= cr.yMax();

    Image* panel = UIFactory::CreatePanel("Dropdown List", root, UITheme::current().panelLight, true);
    GameObject* list = &panel->gameObject();
    auto* lrt = list->GetComponent<RectTransform>();
    lrt->anchorMin = lrt->anchorMax = {0.5f, 0.5f};
    // The pivot sits on the edge that touches the drop-down, so the panel grows away from it, up
    // or down.
    lrt->pivot = {0.0f, above ? 0.0f : 1.0f};
    lrt->sizeDelta = {width, height};
    lrt->anchoredPosition = above ? topLeft : bottomLeft;
    list_ = list;

    items_.clear();
    for (size_t i = 0; i < options.size(); ++i) {
        const bool chosen = static_cast<int>(i) == value_;
        Button* item = UIFactory::CreateButton(
            "Item " + std::to_string(i) + ": " + options[i].text, &list->transform(), options[i].text,
            chosen ? UITheme::current().accent : UITheme::current().control);
        auto* irt = item->GetComponent<RectTransform>();
        irt->anchorMin = {0.0f, 1.0f};
        irt->anchorMax = {1.0f, 1.0f};
        irt->pivot = {0.5f, 1.0f};
        // Rows are inset by the padding at both sides and leave 2 units free above and below. With
        // a row height of 30, row 1 starts 40 below the panel's top and is 26 high, and row 2
        // starts at 70.
        irt->sizeDelta = {-pad * 2.0f, rowHeight - 4.0f};
        irt->anchoredPosition = {0.0f, -pad - rowHeight * static_cast<float>(i) - 2.0f};
        const int index = static_cast<int>(i);
        item->onClick.AddListener([me, index] {
            if (Dropdown* d = me.get()) {
                // Closes first, so onValueChanged listeners find the list already collapsed.
                d->Hide();
                d->SetValue(index);
            }
        });
        items_.emplace_back(&item->gameObject());
    }
}

void Dropdown::Hide() {
    if (GameObject* l = list_.get()) Object::Destroy(l);
    if (GameObject* b = blocker_.get()) Object::Destroy(b);
    // Clearing the references makes isExpanded false at once, so Show can build a new list.
    list_.Reset();
    blocker_.Reset();
    items_.clear();
}

}  // namespace eng
