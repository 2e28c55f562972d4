/*
 * Ties a group of actions to the engine's input. Enable registers the map with the current
 * InputSystem and gives each action an initial check, Update passes on later readings, and Disable
 * unregisters and cancels. Action callbacks can disable or destroy the map in the middle of a
 * loop, so after each action the loops check first for destruction, then for a changed enabled_.
 */
#include "engine/input/InputActionMap.h"

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"

namespace eng {

InputActionMap::InputActionMap(std::string name) : name_(std::move(name)) {}

InputActionMap::~InputActionMap() {
    *alive_ = false;
    alive_.reset();  // callbacks running in Update see the map is gone
    if (system_) system_->UnregisterMap(this);
}

InputAction& InputActionMap::AddAction(std::string name, InputActionType type) {
    actions_.push_back(std::make_unique<InputAction>(*this, std::move(name), type));
    InputAction& a = *actions_.back();
    // Such an action gets no initial check, so a button already held counts as a press at the next
    // Update.
    if (enabled_) a.phase_ = InputActionPhase::Waiting;
    return a;
}

InputAction* InputActionMap::FindAction(std::string_view name) {
    for (auto& a : actions_)
        if (a->name() == name) return a.get();
    Log::Error("Cannot find action \"" + std::string(name) + "\" in action map \"" + name_ + "\"");
    return nullptr;
}

void InputActionMap::Enable() {
    if (enabled_) return;
    InputSystem* input = InputSystem::current();
    if (!input) {
        Log::Warning("Action map \"" + name_ + "\" enabled with no engine; it reads nothing");
        return;
    }
    enabled_ = true;
    system_ = input;
    input->RegisterMap(this);
    // A local copy, so it can still be tested after the map is destroyed.
    std::weak_ptr<bool> alive = alive_;
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (!actions_[i]->Update(*input, true, alive)) return;
        if (!enabled_) return;
    }
}

void InputActionMap::Disable() {
    if (!enabled_) return;
    // Cleared before callbacks run, so a nested Disable returns at once and a nested Enable can be
    // noticed below.
    enabled_ = false;
    if (system_) system_->UnregisterMap(this);
    system_ = nullptr;
    std::weak_ptr<bool> alive = alive_;
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (!actions_[i]->CancelForDisable(alive)) return;
        if (enabled_) return;  // re-enabled from a callback: the new enable owns the state
    }
}

void InputActionMap::Update() {
    if (!enabled_ || !system_) return;
    std::weak_ptr<bool> alive = alive_;
    InputSystem& input = *system_;
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (!actions_[i]->Update(input, false, alive)) return;
        if (!enabled_) return;
    }
}

}  // namespace eng
