#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputAction.h"

namespace eng {

class InputSystem;

// A named set of actions enabled and disabled together. While enabled it reads the current engine's
// input at the start of every frame. Disabling delivers "canceled" (released) to every action that
// was pressed or non-zero, so press/release pairs always match.
class InputActionMap {
public:
    explicit InputActionMap(std::string name);
    ~InputActionMap();
    InputActionMap(const InputActionMap&) = delete;
    InputActionMap& operator=(const InputActionMap&) = delete;

    const std::string& name() const { return name_; }
    InputAction& AddAction(std::string name, InputActionType type = InputActionType::Button);
    // Missing name: logs an error naming the action and the map, returns null.
    InputAction* FindAction(std::string_view name);
    const std::vector<std::unique_ptr<InputAction>>& actions() const { return actions_; }

    bool enabled() const { return enabled_; }
    void Enable();
    void Disable();

    // Engine side.
    void Update();
    void DetachFromSystem() {
        system_ = nullptr;
        enabled_ = false;
    }

private:
    std::string name_;
    std::vector<std::unique_ptr<InputAction>> actions_;
    bool enabled_ = false;
    InputSystem* system_ = nullptr;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace eng
