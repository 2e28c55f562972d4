/*
 * Matches scene names, also through SceneManager's aliases, and drops roots from the list.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/SceneManager.h"

namespace eng {

bool Scene::NameIs(std::string_view name) const {
    if (name == name_) return true;
    // Only a regular scene answers to an alias.
    return !name.empty() && SceneManager::Resolve(name) == name_ && kind_ == Kind::Regular;
}

void Scene::RemoveRoot(GameObject* go) {
    auto it = std::find(roots_.begin(), roots_.end(), go);
    if (it != roots_.end()) roots_.erase(it);
}

}  // namespace eng
