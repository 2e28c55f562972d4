/*
 * Edits text as code points and keeps a UTF-8 copy of it for callers. SetText, typing and deletion
 * each build a new list and hand it to Assign, which filters it, stores both forms and reports a
 * change. While the field is focused and not read-only, Update feeds keys from Input to the same
 * editing methods that game code can call. Focus starts in ActivateInputField and ends in
 * DeactivateInputField, which fires onEndEdit, or without that event when the field is disabled.
 * The caret is a child object placed again on each Update.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace eng {
namespace {

std::vector<uint32_t> Decode(std::string_view s) {
    std::vector<uint32_t> out;
    // DecodeUtf8 moves i past the character it read, so the loop has no step of its own.
    for (size_t i = 0; i < s.size();) out.push_back(TextLayout::DecodeUtf8(s, i));
    return out;
}

// Appends one code point as one to four UTF-8 bytes, six bits in each byte after the first. 0xE9
// becomes 0xC3 0xA9.
void Encode(uint32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool IsDigit(uint32_t c) { return c >= '0' && c <= '9'; }
// From 0xC0 up everything counts as a letter except the multiplication and division signs, 0xD7
// and 0xF7.
bool IsLetter(uint32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c != 0xD7 && c != 0xF7); }

}  // namespace

// Focus, caret position and blink time are not copied: the new field starts unfocused with its
// caret at 0.
InputField::InputField(const InputField& o)
    : Selectable(o), textComponent(o.textComponent), placeholder(o.placeholder), characterLimit(o.characterLimit),
      contentType(o.contentType), lineType(o.lineType), caretColor(o.caretColor), caretBlinkRate(o.caretBlinkRate),
      caretWidth(o.caretWidth), readOnly(o.readOnly), onValueChanged(o.onValueChanged), onEndEdit(o.onEndEdit),
      text_(o.text_), chars_(o.chars_), caretObject_(o.caretObject_) {}

// Decides whether c may stand at index at of cur. Newline is tested first because the control
// character check below would refuse it.
bool InputField::Accepts(uint32_t c, const std::vector<uint32_t>& cur, int at) const {
    const bool multiline = lineType == LineType::MultiLineNewline;
    if (c == '\n') return multiline && contentType == ContentType::Standard;
    if (c < 0x20 || c == 0x7F) return false;  // control characters never enter the text
    switch (contentType) {
        case ContentType::Standard:
        case ContentType::Password: return true;
        // One minus sign is allowed, and only at the front: with -5 in the field, a second minus
        // is refused at any position.
        case ContentType::IntegerNumber: return IsDigit(c) || (c == '-' && at == 0 && (cur.empty() || cur[0] != '-'));
        case ContentType::DecimalNumber:
            if (IsDigit(c)) return true;
            if (c == '-') return at == 0 && (cur.empty() || cur[0] != '-');
            if (c == '.') return std::find(cur.begin(), cur.end(), uint32_t('.')) == cur.end();
            return false;
        case ContentType::Alphanumeric: return IsDigit(c) || (c < 0x80 && IsLetter(c));
        case ContentType::Pin: return IsDigit(c);
        case ContentType::Name: return IsLetter(c) || c == ' ' || c == '\'' || c == '-';
        case ContentType::EmailAddress: return c != ' ' && c < 0x80;
    }
    return true;
}

void InputField::Assign(std::vector<uint32_t> cps, bool notify) {
    // Filter and limit as if typed one by one.
    std::vector<uint32_t> kept;
    for (uint32_t c : cps) {
        if (characterLimit > 0 && static_cast<int>(kept.size()) >= characterLimit) break;
        // The whole list is judged afresh from its start, not just the new part. Typing 5 in front
        // of -3 gives 53, because the minus is no longer first.
        if (!Accepts(c, kept, static_cast<int>(kept.size()))) continue;
        if (contentType == ContentType::Name && IsLetter(c) && (kept.empty() || kept.back() == ' ') && c >= 'a' && c <= 'z')
            c -= 'a' - 'A';
        kept.push_back(c);
    }
    std::string s;
    for (uint32_t c : kept) Encode(c, s);
    chars_ = std::move(kept);
    // Deletions and shorter texts may leave the caret past the end; it is brought back before
    // listeners run.
    caret_ = std::clamp(caret_, 0, static_cast<int>(chars_.size()));
    // A text that filters down to the present one ends here, without an event. This also stops a
    // listener that sets the same text again from looping.
    if (s == text_) return;
    text_ = std::move(s);
    Refresh();
    // Called after everything is stored, so a listener reads the new text and may set another one.
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetText(std::string_view text) { Assign(Decode(text), true); }
void InputField::SetTextWithoutNotify(std::string_view text) { Assign(Decode(text), false); }

void InputField::SetCaretPosition(int position) {
    caret_ = std::clamp(position, 0, static_cast<int>(chars_.size()));
    // Restarting the blink keeps the caret visible just after it moves.
    blinkStart_ = Time::unscaledTime();
}

void InputField::InsertText(std::string_view utf8) {
    // readOnly blocks insertion and deletion, while SetText still writes.
    if (readOnly) return;
    std::vector<uint32_t> cur = chars_;
    int at = std::clamp(caret_, 0, static_cast<int>(cur.size()));
    for (size_t i = 0; i < utf8.size();) {
        uint32_t c = TextLayout::DecodeUtf8(utf8, i);
        if (c == '\r') c = '\n';
        // Checked here so that the inserted text is cut, not the old text behind the caret. With a
        // limit of 4, inserting abcd at the start of xy gives abxy.
        if (characterLimit > 0 && static_cast<int>(cur.size()) >= characterLimit) break;
        if (!Accepts(c, cur, at)) continue;
        if (contentType == ContentType::Name && c >= 'a' && c <= 'z' && (at == 0 || cur[static_cast<size_t>(at - 1)] == ' '))
            c -= 'a' - 'A';
        cur.insert(cur.begin() + at, c);
        ++at;
    }
    // Set before Assign so that onValueChanged listeners already see the caret behind the inserted
    // text.
    caret_ = at;
    Assign(std::move(cur), true);
    SetCaretPosition(at);
}

void InputField::DeleteBackward() {
    // Removes the code point before the caret. With abc and the caret at 2, b goes and the caret
    // moves to 1.
    if (readOnly || caret_ <= 0 || chars_.empty()) return;
    std::vector<uint32_t> cur = chars_;
    cur.erase(cur.begin() + (caret_ - 1));
    const int at = caret_ - 1;
    Assign(std::move(cur), true);
    SetCaretPosition(at);
}

void InputField::DeleteForward() {
    if (readOnly || caret_ >= static_cast<int>(chars_.size())) return;
    std::vector<uint32_t> cur = chars_;
    cur.erase(cur.begin() + caret_);
    const int at = caret_;
    Assign(std::move(cur), true);
    SetCaretPosition(at);
}

void InputField::MoveCaret(int delta) { SetCaretPosition(caret_ + delta); }

void InputField::ActivateInputField() {
    if (!IsInteractable() || focused_) return;
    // Set before the field is selected below: if that calls OnSelect, the nested activation
    // returns at once.
    focused_ = true;
    activatedFrame_ = Time::frameCount();
    caret_ = static_cast<int>(chars_.size());
    blinkStart_ = Time::unscaledTime();
    if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() != &gameObject())
        es->SetSelectedGameObject(&gameObject());
    Refresh();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the event, so listeners see the field unfocused and a later OnDeselect does
    // not fire onEndEdit twice.
    focused_ = false;
    Refresh();
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::OnSelect() {
    Selectable::OnSelect();
    // Moving through a form by keys passes over the field; Return opens it.
    if (EventSystem* es = EventSystem::current(); es && es->lastInputWasNavigation()) return;
    ActivateInputField();
}

void InputField::OnDeselect() {
    Selectable::OnDeselect();
    DeactivateInputField();
}

// Switched off or destroyed: focus ends quietly. Listeners do not run while their objects are torn down.
void InputField::OnDisable() {
    Selectable::OnDisable();
    focused_ = false;
    // The caret is hidden here because PlaceCaret runs from Update.
    if (GameObject* c = caretObject_.get()) c->SetActive(false);
}

void InputField::Refresh() {
    if (Text* t = textComponent.get()) {
        if (contentType == ContentType::Password || contentType == ContentType::Pin) {
            // One star per code point, whatever its length in UTF-8. PlaceCaret counts one byte
            // per character to match.
            t->SetText(std::string(chars_.size(), '*'));
        } else {
            t->SetText(text_);
        }
    }
    if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
}

void InputField::PlaceCaret() {
    Text* t = textComponent.get();
    if (!t) return;
    GameObject* caret = caretObject_.get();
    if (!caret) {
        caret = GameObject::Create("Caret", &t->transform());
        caret->SetLayer(LayerMask::UI);
        auto* rt = caret->AddComponent<RectTransform>();
        // Anchored to the bottom-left corner of the text's rectangle, with the pivot at the
        // caret's bottom middle; the position set at the end is measured that way.
        rt->anchorMin = rt->anchorMax = {0.0f, 0.0f};
        rt->pivot = {0.5f, 0.0f};
        auto* img = caret->AddComponent<Image>();
        // Otherwise the caret would catch presses meant for the field.
        img->raycastTarget = false;
        caretObject_ = caret;
    }
    // The caret shows for the first half of each period: a rate of 0.85 gives about 1.18 seconds,
    // 0.59 of them visible. A rate of zero or less leaves it on.
    const float period = caretBlinkRate > 0.0f ? 1.0f / caretBlinkRate : 0.0f;
    const bool on = focused_ && (period <= 0.0f || std::fmod(Time::unscaledTime() - blinkStart_, period) < period * 0.5f);
    if (caret->activeSelf() != on) caret->SetActive(on);
    if (!on) return;
    t->GetCaretStops(stops_);
    // The caret stands before character caret_, found by its byte offset in the shown text.
    const bool masked = contentType == ContentType::Password || contentType == ContentType::Pin;
    int byte = 0;
    for (int i = 0; i < caret_ && i < static_cast<int>(chars_.size()); ++i) {
        std::string tmp;
        Encode(chars_[static_cast<size_t>(i)], tmp);
        byte += masked ? 1 : static_cast<int>(tmp.size());
    }
    const RectTransform* trt = t->rectTransform();
    const Rect r = trt ? trt->rect() : Rect();
    const float lh = t->lineHeight();
    // The start of the first line, kept if no caret stop matches the byte offset.
    float x = r.xMin(), baseline = r.yMax() - lh * 0.8f;
    for (const CaretStop& s : stops_)
        if (s.byteIndex == byte) {
            x = s.x;
            baseline = s.baseline;
            break;
        }
    if (stops_.empty()) {
        // Empty text: where the first character would go for the alignment.
        const int column = static_cast<int>(t->alignment) % 3;
        x = column == 0 ? r.xMin() : column == 1 ? r.center().x : r.xMax();
        const int row = static_cast<int>(t->alignment) / 3;
        baseline = row == 0 ? r.yMax() - lh * 0.8f : row == 1 ? r.center().y - lh * 0.3f : r.yMin() + lh * 0.2f;
    }
    auto* rt = caret->GetComponent<RectTransform>();
    rt->sizeDelta = {caretWidth, lh};
    // Turns the baseline into the caret's bottom edge, a little below it to cover descenders. With
    // a line height of 20 the caret reaches 4.4 units below the baseline and 15.6 above.
    rt->anchoredPosition = {x - r.xMin(), baseline - r.yMin() - lh * 0.22f};
    if (auto* img = caret->GetComponent<Image>()) img->SetColor(caretColor);
}

void InputField::Update() {
    Selectable::Update();
    // A field that stops being interactable in mid-edit ends the edit before it reads more keys.
    if (focused_ && !IsInteractable()) DeactivateInputField();
    if (focused_ && !readOnly) {
        const std::string_view typed = Input::inputString();
        if (!typed.empty()) InsertText(typed);
        if (Input::GetKeyDown(KeyCode::Backspace)) DeleteBackward();
        if (Input::GetKeyDown(KeyCode::Delete)) DeleteForward();
        if (Input::GetKeyDown(KeyCode::LeftArrow)) MoveCaret(-1);
        if (Input::GetKeyDown(KeyCode::RightArrow)) MoveCaret(1);
        if (Input::GetKeyDown(KeyCode::Home)) SetCaretPosition(0);
        if (Input::GetKeyDown(KeyCode::End)) SetCaretPosition(static_cast<int>(chars_.size()));
        const bool enter = (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter)) &&
                           activatedFrame_ != Time::frameCount();
        // Return adds a line here instead of ending the edit; Escape still ends it.
        if (enter && lineType == LineType::MultiLineNewline) {
            InsertText("\n");
        } else if (enter || Input::GetKeyDown(KeyCode::Escape)) {
            DeactivateInputField();
            // A keyboard or pad user stays on the field to move on from it.
            if (EventSystem* es = EventSystem::current();
                es && es->currentSelectedGameObject() == &gameObject() && !es->lastInputWasNavigation())
                es->SetSelectedGameObject(nullptr);
        }
    }
    PlaceCaret();
}

}  // namespace eng
