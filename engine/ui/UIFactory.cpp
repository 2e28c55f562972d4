/*
 * Assembles ready-made widgets from objects, images, texts and the current theme's colours. Each
 * builder creates its objects through CreateObject, directly or by way of CreateImage and
 * CreateText, then adds the widget component and wires its references. The interactive widgets
 * that take focus end with AddFocusFrame, after their other children exist. Theme colours are read
 * at creation and copied into the graphics, so a later theme change does not reach widgets already
 * built.
 */
#include "engine/ui/UIFactory.h"

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UITheme.h"

namespace eng {

GameObject* UIFactory::CreateCanvas(std::string name, int sortingOrder) {
    GameObject* go = GameObject::Create(std::move(name));
    go->SetLayer(LayerMask::UI);
    go->AddComponent<RectTransform>();
    go->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    return go;
}

// Gives the object a RectTransform straight away; Place, Stretch and the builders fetch it without
// a null check.
GameObject* UIFactory::CreateObject(std::string name, Transform* parent) {
    GameObject* go = GameObject::Create(std::move(name), parent);
    go->SetLayer(LayerMask::UI);
    go->AddComponent<RectTransform>();
    return go;
}

// Both anchors sit on one point, so sizeDelta is the full size and does not follow the parent's.
void UIFactory::Place(GameObject* go, Vector2 anchor, Vector2 position, Vector2 size, Vector2 pivot) {
    auto* rt = go->GetComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    rt->pivot = pivot;
}

void UIFactory::Stretch(GameObject* go, float left, float bottom, float right, float top) {
    go->GetComponent<RectTransform>()->Stretch(left, bottom, right, top);
}

// An empty sprite name leaves the sprite unset without a lookup, while an unknown one also ends up
// null but logs a warning.
Image* UIFactory::CreateImage(std::string name, Transform* parent, Color color, std::string_view sprite) {
    GameObject* go = CreateObject(std::move(name), parent);
    auto* img = go->AddComponent<Image>();
    img->SetColor(color);
    if (!sprite.empty()) img->sprite = SpriteLibrary::Get(sprite);
    return img;
}

Image* UIFactory::CreatePanel(std::string name, Transform* parent, Color color, bool dropShadow) {
    Image* img = CreateImage(std::move(name), parent, color, "UI/RoundedRectLarge");
    img->type = ImageType::Sliced;
    img->pixelsPerUnitMultiplier = 1.6f;
    if (dropShadow) {
        auto* s = img->gameObject().AddComponent<Shadow>();
        s->effectColor = UITheme::current().shadow;
        // Straight down by 8 canvas units, in place of the component's diagonal default.
        s->effectDistance = {0.0f, -8.0f};
    }
    return img;
}

Text* UIFactory::CreateText(std::string name, Transform* parent, std::string_view text, int fontSize, Color color,
                            TextAnchor alignment, FontStyle style) {
    GameObject* go = CreateObject(std::move(name), parent);
    auto* t = go->AddComponent<Text>();
    t->SetText(text);
    t->fontSize = fontSize;
    t->SetColor(color);
    t->alignment = alignment;
    t->fontStyle = style;
    // Labels let the pointer through, so a press on a button's text reaches the button's own
    // image.
    t->raycastTarget = false;
    return t;
}

// Safe to repeat: a widget that already has a frame gets the same one back, with its outset
// unchanged. A null widget gives null.
GameObject* UIFactory::AddFocusFrame(Selectable* widget, float outset) {
    if (!widget) return nullptr;
    if (GameObject* existing = widget->focusFrame.get()) return existing;
    Image* ring = CreateImage("Focus", &widget->transform(), UITheme::current().accent, "UI/FocusRing");
    ring->type = ImageType::Sliced;
    ring->raycastTarget = false;
    // Negative insets push the ring outside the widget by outset on every side.
    Stretch(&ring->gameObject(), -outset, -outset, -outset, -outset);
    // Matches the current selection, so a frame added to a widget that is already selected shows
    // at once.
    ring->gameObject().SetActive(widget->hasSelection());
    widget->focusFrame = &ring->gameObject();
    // Components above 1 brighten the widget slightly while it is selected, in addition to the
    // ring.
    widget->colors.selectedColor = Color(1.08f, 1.08f, 1.08f, 1.0f);
    return &ring->gameObject();
}

Button* UIFactory::CreateButton(std::string name, Transform* parent, std::string_view label, Color color) {
    Image* bg = CreateImage(std::move(name), parent, color, "UI/RoundedRect");
    bg->type = ImageType::Sliced;
    auto* b = bg->gameObject().AddComponent<Button>();
    b->targetGraphic = bg;
    Text* t = CreateText("Text", &bg->transform(), label, 34, UITheme::current().text,
                         TextAnchor::MiddleCenter, FontStyle::Bold);
    // Insets run left, bottom, right, top: 12 at the sides and 4 above and below.
    Stretch(&t->gameObject(), 12, 4, 12, 4);
    AddFocusFrame(b);
    return b;
}

Toggle* UIFactory::CreateToggle(std::string name, Transform* parent, std::string_view label, bool on) {
    GameObject* go = CreateObject(std::move(name), parent);
    auto* toggle = go->AddComponent<Toggle>();
    Image* box = CreateImage("Background", &go->transform(), UITheme::current().control, "UI/RoundedRect");
    box->type = ImageType::Sliced;
    box->pixelsPerUnitMultiplier = 1.5f;
    // Anchored and pivoted at the middle of the left edge, so the 56-unit box stays there whatever
    // the row's size.
    Place(&box->gameObject(), {0.0f, 0.5f}, {0, 0}, {56, 56}, {0.0f, 0.5f});
    Image* check = CreateImage("Checkmark", &box->transform(), UITheme::current().accent, "Icon/Check");
    check->raycastTarget = false;
    Stretch(&check->gameObject(), 6, 6, 6, 6);
    Text* t =
        CreateText("Label", &go->transform(), label, 32, UITheme::current().text, TextAnchor::MiddleLeft);
    // Starts the label 72 units in, which leaves a gap of 16 after the 56-unit box.
    Stretch(&t->gameObject(), 72, 0, 0, 0);
    toggle->targetGraphic = box;
    toggle->graphic = check;
    // Set after the graphic is assigned, so the check mark takes the starting state at once, and
    // without firing the event.
    toggle->SetIsOnWithoutNotify(on);
    // A background image across the whole row makes the label clickable too.
    auto* hit = go->AddComponent<Image>();
    hit->SetColor(Color(0, 0, 0, 0));
    AddFocusFrame(toggle);
    return toggle;
}

Slider* UIFactory::CreateSlider(std::string name, Transform* parent, float minValue, float maxValue, float value) {
    GameObject* go = CreateObject(std::move(name), parent);
    // An invisible image over the whole slider takes the presses; the visible parts below have
    // raycastTarget off.
    auto* hit = go->AddComponent<Image>();
    hit->SetColor(Color(0, 0, 0, 0));
    Image* bg = CreateImage("Background", &go->transform(), UITheme::current().track, "UI/Circle");
    bg->type = ImageType::Sliced;
    bg->raycastTarget = false;
    // Insets of 14 make the bar thinner than the area that can be pressed: a slider 44 high shows
    // a bar 16 high.
    Stretch(&bg->gameObject(), 0, 14, 0, 14);
    // The fill needs a parent of its own, because the slider rewrites the fill's anchors as
    // fractions of that parent and also uses it as the track for pointer positions.
    GameObject* fillArea = CreateObject("Fill Area", &go->transform());
    Stretch(fillArea, 0, 14, 0, 14);
    Image* fill = CreateImage("Fill", &fillArea->transform(), UITheme::current().primary, "UI/Circle");
    fill->type = ImageType::Sliced;
    fill->raycastTarget = false;
    Stretch(&fill->gameObject());
    GameObject* handleArea = CreateObject("Handle Slide Area", &go->transform());
    Stretch(handleArea);
    Image* handle = CreateImage("Handle", &handleArea->transform(), UITheme::current().text, "UI/Circle");
    handle->raycastTarget = false;
    auto* hrt = handle->GetComponent<RectTransform>();
    // The slider sets the handle's anchors to one point along the bar and to the full span across
    // it, so this means 44 wide and as high as the slide area.
    hrt->sizeDelta = {44, 0};
    auto* s = go->AddComponent<Slider>();
    s->minValue = minValue;
    s->maxValue = maxValue;
    // Must follow the range: against the default 0..1, a value of 50 for a 0..100 slider would be
    // stored as 1.
    s->SetValueWithoutNotify(value);
    s->fillRect = fill->GetComponent<RectTransform>();
    s->handleRect = hrt;
    s->targetGraphic = handle;
    AddFocusFrame(s);
    return s;
}

Dropdown* UIFactory::CreateDropdown(std::string name, Transform* parent, const std::vector<std::string>& options) {
    Image* bg = CreateImage(std::move(name), parent, UITheme::current().control, "UI/RoundedRect");
    bg->type = ImageType::Sliced;
    auto* d = bg->gameObject().AddComponent<Dropdown>();
    d->targetGraphic = bg;
    Text* caption =
        CreateText("Label", &bg->transform(), "", 32, UITheme::current().text, TextAnchor::MiddleLeft);
    // The right inset of 64 keeps the caption clear of the arrow.
    Stretch(&caption->gameObject(), 22, 0, 64, 0);
    Image* arrow = CreateImage("Arrow", &bg->transform(), UITheme::current().text, "Icon/ArrowDown");
    arrow->raycastTarget = false;
    Place(&arrow->gameObject(), {1.0f, 0.5f}, {-32, 0}, {36, 36});
    d->captionText = caption;
    d->AddOptions(options);
    AddFocusFrame(d);
    return d;
}

InputField* UIFactory::CreateInputField(std::string name, Transform* parent, std::string_view placeholder) {
    Image* bg = CreateImage(std::move(name), parent, UITheme::current().track, "UI/RoundedRect");
    bg->type = ImageType::Sliced;
    auto* field = bg->gameObject().AddComponent<InputField>();
    field->targetGraphic = bg;
    GameObject* area = CreateObject("Text Area", &bg->transform());
    Stretch(area, 20, 6, 20, 6);
    // Clips the text to the area, which is inset from the background so that glyphs stop short of
    // its border.
    area->AddComponent<RectMask>();
    Text* ph = CreateText("Placeholder", &area->transform(), placeholder, 32, UITheme::current().mutedText,
                          TextAnchor::MiddleLeft);
    Stretch(&ph->gameObject());
    Text* t = CreateText("Text", &area->transform(), "", 32, UITheme::current().text, TextAnchor::MiddleLeft);
    Stretch(&t->gameObject());
    // Without wrapping, a long entry runs on along its line and the mask cuts it off.
    t->horizontalOverflow = HorizontalWrapMode::Overflow;
    field->textComponent = t;
    field->placeholder = ph;
    AddFocusFrame(field);
    return field;
}

ScrollRect* UIFactory::CreateScrollView(std::string name, Transform* parent) {
    Image* bg = CreateImage(std::move(name), parent, UITheme::current().track, "UI/RoundedRect");
    bg->type = ImageType::Sliced;
    auto* scroll = bg->gameObject().AddComponent<ScrollRect>();
    GameObject* viewport = CreateObject("Viewport", &bg->transform());
    Stretch(viewport, 8, 8, 8, 8);
    viewport->AddComponent<RectMask>();
    GameObject* content = CreateObject("Content", &viewport->transform());
    auto* crt = content->GetComponent<RectTransform>();
    // The content spans the viewport's width and hangs from its top edge. With the pivot at the
    // top as well, a change in height moves only the bottom edge.
    crt->anchorMin = {0.0f, 1.0f};
    crt->anchorMax = {1.0f, 1.0f};
    crt->pivot = {0.5f, 1.0f};
    crt->sizeDelta = {0.0f, 0.0f};
    auto* list = content->AddComponent<VerticalLayoutGroup>();
    list->childControlWidth = true;
    list->spacing = 8.0f;
    // The content starts with no height of its own; fitContent leaves that to the layout group, as
    // rows are added.
    list->fitContent = true;
    scroll->viewport = viewport->GetComponent<RectTransform>();
    scroll->content = crt;
    // The content is exactly as wide as the viewport, so only vertical scrolling is left on.
    scroll->horizontal = false;
    return scroll;
}

}  // namespace eng
