#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputControl.h"
#include "engine/math/Vector2.h"

namespace eng {

class InputActionMap;
class InputSystem;

// Button: pressed at magnitude 0.5. Value: reports every change and its current state on enabling.
// PassThrough: reports every change, no initial state.
enum class InputActionType { Value, Button, PassThrough };
enum class InputActionPhase { Disabled, Waiting, Started, Performed, Canceled };
// How a "2DVector" composite combines its parts: normalised digital, digital, or analog (each axis is
// positive minus negative, not normalised).
enum class CompositeMode { DigitalNormalized = 0, Digital = 1, Analog = 2 };

// One named action of a map, with its bindings and callbacks. Values are taken at the start of
// each frame while the map is enabled.
class InputAction {
public:
    struct CallbackContext {
        InputAction& action;
        InputActionPhase phase;
        float ReadFloat() const { return action.ReadFloat(); }
        Vector2 ReadVector2() const { return action.ReadVector2(); }
    };
    using Callback = std::function<void(const CallbackContext&)>;

    InputAction(InputActionMap& map, std::string name, InputActionType type);
    InputAction(const InputAction&) = delete;
    InputAction& operator=(const InputAction&) = delete;

    const std::string& name() const { return name_; }
    InputActionType type() const { return type_; }
    InputActionMap& actionMap() { return map_; }
    bool enabled() const;
    InputActionPhase phase() const { return phase_; }

    // A binding to one control path; unknown paths are logged and skipped.
    InputAction& AddBinding(std::string_view path);
    // A composite of named parts: "2DVector" (up, down, left, right) or "1DAxis" (negative, positive).
    class CompositeBuilder {
    public:
        CompositeBuilder& With(std::string_view part, std::string_view path);

    private:
        friend class InputAction;
        CompositeBuilder(InputAction& a, size_t index) : action_(a), index_(index) {}
        InputAction& action_;
        size_t index_;
    };
    CompositeBuilder AddCompositeBinding(std::string_view composite,
                                         CompositeMode mode = CompositeMode::DigitalNormalized);

    // Buttons and axes read their value; 2-D actions read their magnitude.
    float ReadFloat() const { return vector_ ? value_.magnitude() : value_.x; }
    Vector2 ReadVector2() const { return value_; }
    bool IsPressed() const { return pressed_; }
    bool WasPressedThisFrame() const { return pressedThisFrame_; }
    bool WasReleasedThisFrame() const { return releasedThisFrame_; }

    // Press (started, performed) and release (canceled). Returns an id for RemoveCallback.
    int OnStarted(Callback fn) { return AddCallback(started_, std::move(fn)); }
    int OnPerformed(Callback fn) { return AddCallback(performed_, std::move(fn)); }
    int OnCanceled(Callback fn) { return AddCallback(canceled_, std::move(fn)); }
    void RemoveCallback(int id);

private:
    friend class InputActionMap;
    struct Binding {
        bool composite = false;
        CompositeMode mode = CompositeMode::DigitalNormalized;
        bool vector2 = false;                // 2DVector composite
        InputControl control;                // plain binding
        InputControl up, down, left, right;  // 2DVector parts (1DAxis uses left / right)
    };
    struct Entry {
        int id;
        Callback fn;
    };
    static int AddCallback(std::vector<Entry>& list, Callback fn);
    Vector2 Evaluate(const InputSystem& input) const;
    // Takes this frame's value and fires callbacks; false when the map died in a callback.
    bool Update(const InputSystem& input, bool initialCheck, const std::weak_ptr<bool>& alive);
    bool CancelForDisable(const std::weak_ptr<bool>& alive);
    bool Fire(std::vector<Entry>& list, InputActionPhase phase, const std::weak_ptr<bool>& alive);

    InputActionMap& map_;
    std::string name_;
    InputActionType type_;
    std::vector<Binding> bindings_;
    std::vector<Entry> started_, performed_, canceled_;
    InputActionPhase phase_ = InputActionPhase::Disabled;
    Vector2 value_;
    bool pressed_ = false, pressedThisFrame_ = false, releasedThisFrame_ = false;
    bool vector_ = false;      // has a 2-D binding
    bool suppressed_ = false;  // a button held when enabled waits for its release
};

}  // namespace eng
