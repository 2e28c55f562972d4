#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace eng {

// A clickable widget. onClick runs the listeners bound with the scene, then those added at run
// time; a button that is not interactable ignores clicks (but still catches them). Submitting it
// (Return, pad A) is a click.
class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    Button() = default;
    Button(const Button& other) = default;

    UIEvent<> onClick;

    void OnPointerClick(PointerEventData& e) override;
    void OnSubmit() override { Press(); }
    // Clicks the button from code (keyboard, tests), respecting interactable.
    void Press();
};

}  // namespace eng
