/*
 * Owns a set of action maps, finds maps and actions by name in the order they were added, and
 * switches all maps on or off together.
 */
#include "engine/input/InputActionAsset.h"

#include "engine/core/Log.h"

namespace eng {

InputActionMap& InputActionAsset::AddMap(std::string name) {
    // Each map has its own allocation, so returned references survive later growth of the vector.
    maps_.push_back(std::make_unique<InputActionMap>(std::move(name)));
    return *maps_.back();
}

InputActionMap* InputActionAsset::FindActionMap(std::string_view name) {
    for (auto& m : maps_)
        if (m->name() == name) return m.get();
    Log::Error("Cannot find action map \"" + std::string(name) + "\" in input actions \"" + name_ + "\"");
    return nullptr;
}

InputAction* InputActionAsset::FindAction(std::string_view path) {
    // "Car/Steer" splits at the first slash into map and action. A bare name yields the first
    // match.
    if (size_t slash = path.find('/'); slash != std::string_view::npos) {
        InputActionMap* map = FindActionMap(path.substr(0, slash));
        return map ? map->FindAction(path.substr(slash + 1)) : nullptr;
    }
    for (auto& m : maps_)
        for (auto& a : m->actions())
            if (a->name() == path) return a.get();
    Log::Error("Cannot find action \"" + std::string(path) + "\" in input actions \"" + name_ + "\"");
    return nullptr;
}

void InputActionAsset::Enable() {
    for (auto& m : maps_) m->Enable();
}

void InputActionAsset::Disable() {
    for (auto& m : maps_) m->Disable();
}

}  // namespace eng
