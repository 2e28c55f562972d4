/*
 * Tracks hover, press and selection as flags, derives one state from them and tints the target
 * graphic to match. The pointer handlers only record flags; Update compares the state with shown_
 * and calls ApplyState when it changed. Select asks the event system to pick this object, while
 * OnSelect and OnDeselect set selected_ and the focus frame. The FindSelectable methods choose
 * where a key or pad move goes, by explicit links or by screen position.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace eng {

// Hover, press and selection stay at their defaults, so a copy of a pressed or selected widget
// starts out as neither.
Selectable::Selectable(const Selectable& o)
    : Behaviour(o),
      interactable(o.interactable),
      colors(o.colors),
      targetGraphic(o.targetGraphic),
      navigation(o.navigation),
      focusFrame(o.focusFrame) {}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    ShowFocus();
}

void Selectable::OnEnable() {
    ShowFocus();
    shownOnce_ = false;
    ApplyState(currentSelectionState(), true);
}

void Selectable::OnDisable() {
    // Forgotten here so that the widget does not come back highlighted or pressed when it is
    // enabled again.
    pointerInside_ = pointerDown_ = false;
    // The event system's selection is cleared only while it still points at this object; one that
    // has moved on is left alone.
    if (selected_)
        if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == &gameObject())
            es->SetSelectedGameObject(nullptr);
    selected_ = false;
    // Going inactive hides the frame with it; OnEnable puts it right.
    if (gameObject().activeInHierarchy() && !gameObject().isDestroyed()) ShowFocus();
}

bool Selectable::IsInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    // Walks from this object to the root. A group's own interactable counts before its
    // ignoreParentGroups ends the walk, so an interactable group with that flag shields the widget
    // from a switched-off group higher up.
    for (const Transform* t = &transform(); t; t = t->parent()) {
        const CanvasGroup* g = t->gameObject().GetComponent<CanvasGroup>();
        if (g && g->enabled()) {
            if (!g->interactable) return false;
            if (g->ignoreParentGroups) break;
        }
    }
    return true;
}

SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    // The order is the priority: hover hides selection. Sliding off while held drops Pressed and
    // coming back restores it, since pointerDown_ lasts until the release.
    if (pointerDown_ && pointerInside_) return SelectionState::Pressed;
    if (pointerInside_) return SelectionState::Highlighted;
    if (selected_) return SelectionState::Selected;
    return SelectionState::Normal;
}

void Selectable::Select() {
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(&gameObject());
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) pointerDown_ = true;
}
void Selectable::OnPointerUp(PointerEventData&) { pointerDown_ = false; }
// Hover is recorded even when not interactable, so the right state shows once the widget becomes
// usable.
void Selectable::OnPointerEnter(PointerEventData&) { pointerInside_ = true; }
void Selectable::OnPointerExit(PointerEventData&) { pointerInside_ = false; }
void Selectable::OnSelect() {
    selected_ = true;
    ShowFocus();
}
void Selectable::OnDeselect() {
    selected_ = false;
    // Going inactive hides the frame with it; OnEnable puts it right.
    if (gameObject().activeInHierarchy() && !gameObject().isDestroyed()) ShowFocus();
}

void Selectable::Update() {
    // Polled because interactable or a CanvasGroup above can change without any call to this
    // object.
    const SelectionState s = currentSelectionState();
    if (!shownOnce_ || s != shown_) ApplyState(s, false);
}

void Selectable::ApplyState(SelectionState state, bool instant) {
    shown_ = state;
    shownOnce_ = true;
    Graphic* g = targetGraphic.get();
    if (!g) return;
    Color tint = colors.normalColor;
    switch (state) {
        case SelectionState::Normal: tint = colors.normalColor; break;
        case SelectionState::Highlighted: tint = colors.highlightedColor; break;
        case SelectionState::Pressed: tint = colors.pressedColor; break;
        case SelectionState::Selected: tint = colors.selectedColor; break;
        case SelectionState::Disabled: tint = colors.disabledColor; break;
    }
    g->CrossFadeColor(tint * colors.colorMultiplier, instant ? 0.0f : colors.fadeDuration);
}

}  // namespace eng

namespace eng {
namespace {

// Depth first, parent before children; an inactive object ends its whole branch.
template <class F>
void ForEachSelectable(GameObject& go, F&& f) {
    if (!go.activeInHierarchy()) return;
    if (Selectable* s = go.GetComponent<Selectable>()) f(*s);
    for (Transform* child : go.transform().children()) ForEachSelectable(child->gameObject(), f);
}

Selectable* Usable(const Ref<Selectable>& target) {
    Selectable* s = target.get();
    return s && s->IsInteractable() ? s : nullptr;
}

}  // namespace

Selectable* Selectable::FindSelectable(Vector2 direction) const {
    EventSystem* es = EventSystem::current();
    Canvas* canvas = es ? es->navigationCanvas() : nullptr;
    const RectTransform* rt = GetComponent<RectTransform>();
    if (!canvas || !rt || direction.sqrMagnitude() <= 0.0f) return nullptr;
    const Vector2 dir = direction.normalized();
    const Vector2 from = rt->screenRect().center();
    Selectable* best = nullptr;
    float bestScore = 0.0f;
    ForEachSelectable(canvas->gameObject(), [&](Selectable& c) {
        if (&c == this || !c.IsInteractable() || c.navigation.mode == Navigation::Mode::None) return;
        const RectTransform* crt = c.GetComponent<RectTransform>();
        if (!crt) return;
        const Vector2 d = crt->screenRect().center() - from;
        const float along = Vector2::Dot(dir, d);
        // Drops what lies sideways or behind, and a centre equal to ours, which would divide by
        // zero below.
        if (along <= 0.0f) return;
        // Near and in line beats far or off to the side.
        const float score = along / d.sqrMagnitude();
        // Moving right, a centre at (100, 0) from ours scores 0.01 and one at (60, 60) about
        // 0.0083, so the aligned one wins though it is farther. On a tie the first found stays.
        if (score > bestScore) {
            bestScore = score;
            best = &c;
        }
    });
    return best;
}

// Explicit mode does not fall back to a search: a link that is empty or not interactable gives
// null. Horizontal and None give null too.
Selectable* Selectable::FindSelectableOnUp() const {
    switch (navigation.mode) {
        case Navigation::Mode::Explicit: return Usable(navigation.selectOnUp);
        case Navigation::Mode::Vertical:
        case Navigation::Mode::Automatic: return FindSelectable({0.0f, 1.0f});
        default: return nullptr;
    }
}

Selectable* Selectable::FindSelectableOnDown() const {
    switch (navigation.mode) {
        case Navigation::Mode::Explicit: return Usable(navigation.selectOnDown);
        case Navigation::Mode::Vertical:
        case Navigation::Mode::Automatic: return FindSelectable({0.0f, -1.0f});
        default: return nullptr;
    }
}

// Here Horizontal searches and Vertical gives null, the reverse of up and down.
Selectable* Selectable::FindSelectableOnLeft() const {
    switch (navigation.mode) {
        case Navigation::Mode::Explicit: return Usable(navigation.selectOnLeft);
        case Navigation::Mode::Horizontal:
        case Navigation::Mode::Automatic: return FindSelectable({-1.0f, 0.0f});
        default: return nullptr;
    }
}

Selectable* Selectable::FindSelectableOnRight() const {
    switch (navigation.mode) {
        case Navigation::Mode::Explicit: return Usable(navigation.selectOnRight);
        case Navigation::Mode::Horizontal:
        case Navigation::Mode::Automatic: return FindSelectable({1.0f, 0.0f});
        default: return nullptr;
    }
}

bool Selectable::OnMove(MoveDirection) { return false; }

// Awake and OnEnable call this too, so a frame left active in the setup is hidden while the widget
// is not selected.
void Selectable::ShowFocus() {
    if (GameObject* frame = focusFrame.get(); frame && frame->activeSelf() != selected_) frame->SetActive(selected_);
}

}  // namespace eng
