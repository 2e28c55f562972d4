/*
 * Keeps builders, aliases, the build list, load steps and measured costs in one registry, and
 * turns a requested name or index into a load. Loads resolve their name or alias first and then
 * hand a request to the current Engine. A plain load passes no operation with it, while an async
 * load passes one that the caller shares and can watch or cancel.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <map>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace eng {
namespace {

// std::less<> lets the maps be searched with a string_view without building a std::string. The
// maps are ordered, so the name lists made from them come out sorted.
struct Registry {
    std::map<std::string, SceneBuilder, std::less<>> builders;
    std::map<std::string, std::string, std::less<>> aliases;
    std::vector<std::string> buildList;
    std::map<std::string, std::function<std::vector<LoadStep>()>, std::less<>> steps;
    std::map<std::string, std::vector<float>, std::less<>> measured;
};

// Created on first use, so a registration made during static initialization finds it ready.
Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

// Registering a name again replaces its builder.
void SceneManager::Register(std::string name, SceneBuilder builder) { registry().builders[std::move(name)] = std::move(builder); }

void SceneManager::AddAlias(std::string alias, std::string name) { registry().aliases[std::move(alias)] = std::move(name); }

void SceneManager::SetBuildList(std::vector<std::string> names) { registry().buildList = std::move(names); }

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(registry().buildList.size()); }

std::string SceneManager::Resolve(std::string_view nameOrAlias) {
    const Registry& r = registry();
    // A registered name wins over an alias spelled the same. An alias is followed one step only:
    // with A to B and B to C as aliases, A gives B.
    if (r.builders.find(nameOrAlias) != r.builders.end()) return std::string(nameOrAlias);
    if (auto it = r.aliases.find(nameOrAlias); it != r.aliases.end()) return it->second;
    return {};
}

// For a list of A, B and C, an alias of B gives 1; a scene outside the list gives -1.
int SceneManager::BuildIndexOf(std::string_view nameOrAlias) {
    const std::string name = Resolve(nameOrAlias);
    const auto& list = registry().buildList;
    auto it = std::find(list.begin(), list.end(), name);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

std::string SceneManager::NameAtBuildIndex(int buildIndex) {
    const auto& list = registry().buildList;
    // Tested while still signed, because a negative index cast to size_t would become a huge one.
    if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) return {};
    return list[static_cast<size_t>(buildIndex)];
}

std::vector<std::string> SceneManager::RegisteredNames() {
    std::vector<std::string> names;
    for (const auto& [name, builder] : registry().builders) names.push_back(name);
    return names;
}

std::vector<std::string> SceneManager::AliasesOf(std::string_view name) {
    std::vector<std::string> out;
    for (const auto& [alias, target] : registry().aliases)
        if (target == name) out.push_back(alias);
    return out;
}

// The pointer leads into the map, whose nodes do not move, so it stays valid while other scenes
// are registered. Registering the same name again changes the builder behind it.
const SceneBuilder* SceneManager::BuilderOf(std::string_view name) {
    const Registry& r = registry();
    auto it = r.builders.find(name);
    return it == r.builders.end() ? nullptr : &it->second;
}

void SceneManager::LoadScene(std::string_view nameOrAlias) {
    const std::string name = Resolve(nameOrAlias);
    if (name.empty()) {
        Log::Error("Scene '" + std::string(nameOrAlias) + "' is not registered; nothing was loaded");
        return;
    }
    Engine::current().RequestSceneLoad(name, nullptr);
}

void SceneManager::LoadScene(int buildIndex) {
    const auto& list = registry().buildList;
    if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) {
        Log::Error("Scene build index " + std::to_string(buildIndex) + " is not in the build list; nothing was loaded");
        return;
    }
    // Goes through the name overload, so an entry that does not resolve is logged there.
    LoadScene(list[static_cast<size_t>(buildIndex)]);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view nameOrAlias) {
    auto op = std::make_shared<AsyncOperation>();
    const std::string name = Resolve(nameOrAlias);
    if (name.empty()) {
        Log::Error("Scene '" + std::string(nameOrAlias) + "' is not registered; nothing was loaded");
        // Callers must test for null before they use the operation.
        return nullptr;
    }
    Engine::current().RequestSceneLoad(name, op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    const auto& list = registry().buildList;
    if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) {
        Log::Error("Scene build index " + std::to_string(buildIndex) + " is not in the build list; nothing was loaded");
        return nullptr;
    }
    return LoadSceneAsync(list[static_cast<size_t>(buildIndex)]);
}

Scene& SceneManager::GetActiveScene() { return Engine::current().activeScene(); }

void SceneManager::DontDestroyOnLoad(GameObject* object) {
    if (!object || object->isDestroyed()) return;
    Engine& engine = Engine::current();
    // Only a warning: the object is still handed to the engine to be moved.
    if (object->transform().parent())
        Log::Warning("DontDestroyOnLoad keeps the whole hierarchy of '" + object->name() + "' from its root");
    engine.MoveToScene(*object, engine.persistentScene());
}

}  // namespace eng

namespace eng {

// A finished operation reports 1 even if the stored fraction stopped short of it.
float AsyncOperation::fractionDone() const { return done_ ? 1.0f : fraction_; }

void AsyncOperation::Cancel() {
    // Only sets a flag, and has no effect once the load is done.
    if (!done_) cancelled_ = true;
}

void SceneManager::SetLoadSteps(std::string name, std::function<std::vector<LoadStep>()> steps) {
    // An empty function removes the entry, so StepsFor never finds one it cannot call.
    if (steps)
        registry().steps[std::move(name)] = std::move(steps);
    else
        registry().steps.erase(name);
}

// The steps are made anew on each call. An entry under the scene's own name wins over one under an
// alias; among several aliases the first in sorted order is used.
std::vector<LoadStep> SceneManager::StepsFor(std::string_view name) {
    const Registry& r = registry();
    if (auto it = r.steps.find(name); it != r.steps.end()) return it->second();
    // Steps may have been set under an alias of the scene.
    for (const auto& [key, make] : r.steps)
        if (Resolve(key) == name) return make();
    return {};
}

void SceneManager::RecordCosts(std::string_view name, std::vector<float> costs) {
    auto& measured = registry().measured;
    // Searching first means that a std::string key is built only for the first record of a scene.
    if (auto it = measured.find(name); it != measured.end())
        it->second = std::move(costs);
    else
        measured.emplace(std::string(name), std::move(costs));
}

std::vector<float> SceneManager::MeasuredCosts(std::string_view nameOrAlias) {
    const std::string name = Resolve(nameOrAlias);
    const auto& measured = registry().measured;
    // A name that does not resolve is looked up as given. The view points into the local name,
    // which outlives the search.
    auto it = measured.find(name.empty() ? nameOrAlias : std::string_view(name));
    return it == measured.end() ? std::vector<float>{} : it->second;
}

}  // namespace eng
