/*
 * Turns control readings into values, phases and callbacks. Bindings are parsed once, when added;
 * after that the owning map calls Update, which lets Evaluate pick the strongest binding, compares
 * the result with the stored state and reports differences through Fire. Callbacks may disable or
 * even destroy the map, so a weak pointer to the map's life token is handed down through these
 * calls. A false return means this action is gone, and the caller must leave without touching a
 * member.
 */
#include "engine/input/InputAction.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/InputSystem.h"

namespace eng {

namespace {
// Inclusive threshold: a magnitude of exactly 0.5 counts as pressed, for every action type.
constexpr float kPressPoint = 0.5f;
// Shared by all actions, so an id is unique across their lists and RemoveCallback can search all
// three by id alone.
int g_nextCallbackId = 1;
}  // namespace

InputAction::InputAction(InputActionMap& map, std::string name, InputActionType type)
    : map_(map), name_(std::move(name)), type_(type) {}

bool InputAction::enabled() const {
    return map_.enabled();
}

InputAction& InputAction::AddBinding(std::string_view path) {
    InputControl c = InputControl::Parse(path);
    if (!c.valid()) {
        Log::Error("Input action \"" + name_ + "\": unknown binding path \"" + std::string(path) + "\"");
        return *this;
    }
    Binding b;
    b.control = std::move(c);
    // Never reset: one 2-D binding makes ReadFloat return the magnitude for the whole action, so a
    // value of (-1, 0) reads as 1, not -1.
    if (b.control.isVector()) vector_ = true;
    bindings_.push_back(std::move(b));
    return *this;
}

// Adds the composite with no parts yet; With fills them in, and a part left out reads as 0. An
// unknown name is logged but still stored as a one-dimensional composite, so the returned builder
// has a valid index.
InputAction::CompositeBuilder InputAction::AddCompositeBinding(std::string_view composite,
                                                               CompositeMode mode) {
    Binding b;
    b.composite = true;
    b.mode = mode;
    if (composite == "2DVector" || composite == "2D Vector" || composite == "Dpad") {
        b.vector2 = true;
        vector_ = true;
    } else if (composite != "1DAxis" && composite != "1D Axis" && composite != "Axis") {
        Log::Error("Input action \"" + name_ + "\": unknown composite \"" + std::string(composite) + "\"");
    }
    bindings_.push_back(std::move(b));
    // The builder keeps an index rather than a pointer because adding further bindings may
    // reallocate the vector.
    return CompositeBuilder(*this, bindings_.size() - 1);
}

InputAction::CompositeBuilder& InputAction::CompositeBuilder::With(std::string_view part,
                                                                   std::string_view path) {
    Binding& b = action_.bindings_[index_];
    InputControl c = InputControl::Parse(path);
    if (!c.valid()) {
        Log::Error("Input action \"" + action_.name_ + "\": unknown binding path \"" + std::string(path) +
                   "\"");
        return *this;
    }
    // Part names match in any letter case. The lambda takes unsigned char because tolower is
    // undefined for negative char values. Naming a part twice replaces its control.
    std::string p(part);
    std::transform(p.begin(), p.end(), p.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
    if (b.vector2 && p == "up")
        b.up = std::move(c);
    else if (b.vector2 && p == "down")
        b.down = std::move(c);
    else if ((b.vector2 && p == "left") || (!b.vector2 && p == "negative"))
        b.left = std::move(c);
    else if ((b.vector2 && p == "right") || (!b.vector2 && p == "positive"))
        b.right = std::move(c);
    else
        Log::Error("Input action \"" + action_.name_ + "\": unknown composite part \"" + std::string(part) +
                   "\"");
    return *this;
}

int InputAction::AddCallback(std::vector<Entry>& list, Callback fn) {
    int id = g_nextCallbackId++;
    list.push_back({id, std::move(fn)});
    return id;
}

// An unknown id removes nothing. A callback removed while Fire is running may still be called
// once, from Fire's copy.
void InputAction::RemoveCallback(int id) {
    for (auto* list : {&started_, &performed_, &canceled_})
        list->erase(std::remove_if(list->begin(), list->end(), [&](const Entry& e) { return e.id == id; }),
                    list->end());
}

// Returns the binding value with the largest magnitude; bindings are not summed. With a stick at
// (0.6, 0) and a key at (1, 0), the squares 0.36 and 1 are compared and the key wins. The
// comparison is strict, so the earlier binding wins a tie, and starting at -1 lets even a zero
// reading be taken.
Vector2 InputAction::Evaluate(const InputSystem& input) const {
    Vector2 best;
    float bestMag = -1.0f;
    for (const Binding& b : bindings_) {
        Vector2 v;
        if (!b.composite) {
            v = b.control.Read(input);
        } else {
            // Each part gives a magnitude, never a negative number, so the sign comes only from
            // the subtraction: left and right held together cancel to 0.
            auto part = [&](const InputControl& c) { return c.valid() ? c.Read(input).magnitude() : 0.0f; };
            if (b.vector2) {
                v = {part(b.right) - part(b.left), part(b.up) - part(b.down)};
                // Up and right held give (1, 1), which becomes about (0.71, 0.71), so diagonals
                // are no stronger than straight directions. The other two modes keep (1, 1).
                if (b.mode == CompositeMode::DigitalNormalized) v = v.normalized();
            } else {
                v = {part(b.right) - part(b.left), 0.0f};
            }
        }
        float m = v.sqrMagnitude();
        if (m > bestMag) {
            bestMag = m;
            best = v;
        }
    }
    return best;
}

// Sets the phase even when nobody listens, since Update relies on it to tell whether a Value
// action is active.
bool InputAction::Fire(std::vector<Entry>& list, InputActionPhase phase, const std::weak_ptr<bool>& alive) {
    phase_ = phase;
    if (list.empty()) return true;
    // Callbacks may add or remove callbacks, disable the map or destroy it: run over a copy.
    std::vector<Entry> copy = list;
    for (Entry& e : copy) {
        CallbackContext ctx{*this, phase};
        e.fn(ctx);
        // Must come right after the call: if the callback destroyed the map, this action went with
        // it. The copy and the caller's weak pointer are still valid.
        if (alive.expired()) return false;
    }
    return true;
}

bool InputAction::Update(const InputSystem& input, bool initialCheck, const std::weak_ptr<bool>& alive) {
    // Cleared on each update, so a press or release flag lasts one frame.
    pressedThisFrame_ = releasedThisFrame_ = false;
    const Vector2 v = Evaluate(input);
    const float actuation = v.magnitude();

    if (type_ == InputActionType::Button) {
        const bool down = actuation >= kPressPoint;
        if (initialCheck) {
            // A button already held when the map is enabled waits for its release.
            suppressed_ = down;
            value_ = {};
            phase_ = InputActionPhase::Waiting;
            return true;
        }
        // While suppressed the value stays neutral. The release only lifts the block and sends no
        // canceled, because no started was sent; the next press counts as usual.
        if (suppressed_) {
            if (!down) suppressed_ = false;
            return true;
        }
        value_ = v;
        // Only crossings fire. Readings of 0.3, 0.7, 0.6, 0.4 give started and performed at 0.7,
        // nothing at 0.6 and canceled at 0.4. The value is stored beforehand, so callbacks read
        // the current one.
        if (down && !pressed_) {
            pressed_ = pressedThisFrame_ = true;
            if (!Fire(started_, InputActionPhase::Started, alive)) return false;
            // If the started callback disabled the map, CancelForDisable has already sent
            // canceled, and performed must not follow it.
            if (!map_.enabled()) return true;
            if (!Fire(performed_, InputActionPhase::Performed, alive)) return false;
        } else if (!down && pressed_) {
            pressed_ = false;
            releasedThisFrame_ = true;
            if (!Fire(canceled_, InputActionPhase::Canceled, alive)) return false;
            phase_ = InputActionPhase::Waiting;
        }
        return true;
    }

    if (initialCheck) phase_ = InputActionPhase::Waiting;
    // Both tests need the old value and phase, so they come before value_ is overwritten and
    // before anything fires.
    const bool changed = v != value_;
    const bool wasActive = phase_ == InputActionPhase::Started || phase_ == InputActionPhase::Performed;
    value_ = v;
    pressed_ = actuation >= kPressPoint;
    // PassThrough sends neither started nor canceled here; a return to zero is one more performed.
    // The initial check just stores the value as the base for the next comparison.
    if (type_ == InputActionType::PassThrough) {
        if (changed && !initialCheck) return Fire(performed_, InputActionPhase::Performed, alive);
        return true;
    }
    // Value: start on actuation (on enabling too), perform on each change, cancel at zero.
    if (actuation > 0.0f && !wasActive) {
        if (!Fire(started_, InputActionPhase::Started, alive)) return false;
        if (!map_.enabled()) return true;
        return Fire(performed_, InputActionPhase::Performed, alive);
    }
    // Readings of 0, 0.2, 0.2, 0.5, 0 give started and performed, then nothing, then performed,
    // then canceled below.
    if (actuation > 0.0f && changed) return Fire(performed_, InputActionPhase::Performed, alive);
    if (actuation == 0.0f && wasActive) {
        if (!Fire(canceled_, InputActionPhase::Canceled, alive)) return false;
        phase_ = InputActionPhase::Waiting;
    }
    return true;
}

bool InputAction::CancelForDisable(const std::weak_ptr<bool>& alive) {
    // Worked out before the fields are cleared, while the clearing comes before Fire so that
    // canceled callbacks read a released, neutral action.
    const bool active =
        pressed_ || phase_ == InputActionPhase::Started || phase_ == InputActionPhase::Performed;
    value_ = {};
    pressed_ = pressedThisFrame_ = releasedThisFrame_ = false;
    suppressed_ = false;
    if (active && !Fire(canceled_, InputActionPhase::Canceled, alive)) return false;
    phase_ = InputActionPhase::Disabled;
    return true;
}

}  // namespace eng
