#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputActionMap.h"

namespace eng {

// A named collection of action maps, built from a description in code (the game's "Car Controls").
class InputActionAsset {
public:
    explicit InputActionAsset(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    InputActionMap& AddMap(std::string name);
    // Missing name: logs an error naming the map and the asset, returns null.
    InputActionMap* FindActionMap(std::string_view name);
    // "Map/Action" or a bare action name searched in every map; missing: logged error, null.
    InputAction* FindAction(std::string_view path);
    void Enable();
    void Disable();

private:
    std::string name_;
    std::vector<std::unique_ptr<InputActionMap>> maps_;
};

}  // namespace eng
