#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace eng {

class GameObject;
class Graphic;
class Text;

enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Name, EmailAddress, Password, Pin };
enum class LineType { SingleLine, MultiLineSubmit, MultiLineNewline };

// A text entry field. Selecting it by a press or code gives it focus (reached by keys or a pad, a
// submit does); while focused it takes typed
// text and editing keys from Input, and the game's own on-screen keyboard edits it through
// InsertText / DeleteBackward. Every insertion obeys the character limit (0 = none) and the content
// type; single-line fields drop control characters. The text is shown without markup.
class InputField : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    InputField() = default;
    InputField(const InputField& other);

    Ref<Text> textComponent;
    Ref<Graphic> placeholder;  // shown while the text is empty
    int characterLimit = 0;
    ContentType contentType = ContentType::Standard;
    LineType lineType = LineType::SingleLine;
    Color caretColor = Color::white();
    float caretBlinkRate = 0.85f;  // blinks per second
    float caretWidth = 3.0f;
    bool readOnly = false;
    UIEvent<std::string> onValueChanged;
    UIEvent<std::string> onEndEdit;

    const std::string& text() const { return text_; }
    // Filtered by the content type and cut at the limit; fires onValueChanged when it changes.
    void SetText(std::string_view text);
    void SetTextWithoutNotify(std::string_view text);

    // Caret in characters (code points) from the start.
    int caretPosition() const { return caret_; }
    void SetCaretPosition(int position);
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    void InsertText(std::string_view utf8);
    void DeleteBackward();
    void DeleteForward();
    void MoveCaret(int delta);

    void OnPointerClick(PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;
    // Reached by keys or a pad, the field takes focus on submit; while focused it keeps the keys.
    void OnSubmit() override { ActivateInputField(); }
    bool capturesKeys() const override { return focused_; }

protected:
    void OnDisable() override;
    void Update() override;

private:
    bool Accepts(uint32_t cp, const std::vector<uint32_t>& current, int at) const;
    void Assign(std::vector<uint32_t> cps, bool notify);
    void Refresh();
    void PlaceCaret();

    std::string text_;
    std::vector<uint32_t> chars_;  // text_ as code points
    int caret_ = 0;
    bool focused_ = false;
    uint64_t activatedFrame_ = 0;  // the Return that focused it does not also end the edit
    float blinkStart_ = 0.0f;
    Ref<GameObject> caretObject_;
    std::vector<CaretStop> stops_;
};

}  // namespace eng
