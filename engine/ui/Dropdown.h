#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace eng {

class GameObject;
class Sprite;
class Text;

struct DropdownOption {
    std::string text;
    std::shared_ptr<Sprite> image;
};

// A button showing the chosen option; a click opens the list of options over the canvas, a
// click on an option chooses it, a click anywhere else closes the list.
class Dropdown : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    Dropdown() = default;
    Dropdown(const Dropdown& other);

    std::vector<DropdownOption> options;
    Ref<Text> captionText;
    UIEvent<int> onValueChanged;
    float itemHeight = 0.0f;  // 0: the drop-down's own height

    int value() const { return value_; }
    // Clamped to the options; fires onValueChanged when it changes.
    void SetValue(int v);
    void SetValueWithoutNotify(int v);
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    void RefreshShownValue();

    void Show();
    void Hide();
    bool isExpanded() const { return static_cast<bool>(list_); }
    // The option rows while the list is open (for tests and keyboard navigation).
    const std::vector<Ref<GameObject>>& items() const { return items_; }

    void OnPointerClick(PointerEventData& e) override;
    void OnSubmit() override;

protected:
    void OnDisable() override;

private:
    int Clamp(int v) const;
    int value_ = 0;
    Ref<GameObject> list_;
    Ref<GameObject> blocker_;
    std::vector<Ref<GameObject>> items_;
};

}  // namespace eng
