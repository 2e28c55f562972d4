#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventHandlers.h"

namespace eng {

class Graphic;
class Selectable;

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

// Tints a selectable widget's target graphic takes in each state (multiplied with its colour).
struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor = Color(0.92f, 0.92f, 0.92f, 1.0f);
    Color pressedColor = Color(0.75f, 0.75f, 0.75f, 1.0f);
    Color selectedColor = Color(0.96f, 0.96f, 0.96f, 1.0f);
    Color disabledColor = Color(0.6f, 0.6f, 0.6f, 0.5f);
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;
};

// How a selectable finds its neighbour for a key or pad move.
struct Navigation {
    enum class Mode { None, Horizontal, Vertical, Automatic, Explicit };
    Mode mode = Mode::Automatic;
    Ref<Selectable> selectOnUp, selectOnDown, selectOnLeft, selectOnRight;  // Explicit only
};

// Base of the widgets a player operates (buttons, toggles, sliders, drop-downs, text fields): the
// interactable switch (also gated by CanvasGroups above), hover/press/selection state and the
// colour tint of each state.
class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    bool interactable = true;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;  // defaults to the graphic on the same object
    Navigation navigation;
    Ref<GameObject> focusFrame;  // active exactly while this is selected

    // The neighbour a move reaches (explicit when set, else the nearest in that direction), or null.
    Selectable* FindSelectableOnUp() const;
    Selectable* FindSelectableOnDown() const;
    Selectable* FindSelectableOnLeft() const;
    Selectable* FindSelectableOnRight() const;
    // The nearest selectable whose centre lies towards a screen direction, weighing closeness and
    // alignment, among the active, interactable ones of the top navigable canvas; or null.
    Selectable* FindSelectable(Vector2 direction) const;
    // A move while this is selected that the widget uses itself (a slider's left / right); false
    // lets the selection move on.
    virtual bool OnMove(MoveDirection direction);
    // Whether the widget keeps the keys to itself now (a text field being typed in).
    virtual bool capturesKeys() const { return false; }

    // interactable, enabled and not switched off by a CanvasGroup above.
    bool IsInteractable() const;
    SelectionState currentSelectionState() const;
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }
    bool hasSelection() const { return selected_; }
    // Makes this the event system's selected object.
    void Select();

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;

protected:
    Selectable() = default;
    Selectable(const Selectable& other);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // Applies the tint of a state (instant skips the fade).
    virtual void ApplyState(SelectionState state, bool instant);

private:
    void ShowFocus();
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    bool selected_ = false;
    SelectionState shown_ = SelectionState::Normal;
    bool shownOnce_ = false;
};

}  // namespace eng
