#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Scene;
class GameObject;

// Builds a scene's objects and sets their fields; hooks wait until it returns.
using SceneBuilder = std::function<void(Scene&)>;

// A scene load in the background. At the end of each frame it runs the scene's load steps (as many
// as fit the frame's budget of declared costs, at least one); progress climbs with them to 0.9 and
// waits there until activation is allowed; the scene is then built at the end of a frame that ran
// no step of it, and replaces the active one.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;
    // Share of the load's work done (its steps and the build, weighted by cost); 1 once done.
    float fractionDone() const;
    // Drops a request not yet done at the next frame; steps already run stay run.
    void Cancel();

private:
    friend class Engine;
    std::string sceneName_;
    float progress_ = 0.0f;
    float fraction_ = 0.0f;
    bool done_ = false;
    bool cancelled_ = false;
};

// One piece of work run before a scene's build (warming caches), weighted by its cost in ms.
struct LoadStep {
    std::string label;
    float cost = 1.0f;
    std::function<void()> run;
};

// The registered scenes (by name, with aliases and the build list) and scene loading.
class SceneManager {
public:
    static void Register(std::string name, SceneBuilder builder);
    static void AddAlias(std::string alias, std::string name);
    // Index 0 the splash, 1 the menu, then the rest.
    static void SetBuildList(std::vector<std::string> names);
    static int sceneCountInBuildSettings();
    static int BuildIndexOf(std::string_view nameOrAlias);
    // The scene at a build index, or empty when the index is outside the build list.
    static std::string NameAtBuildIndex(int buildIndex);
    // The registered name for a name or alias, or empty when unknown.
    static std::string Resolve(std::string_view nameOrAlias);
    static std::vector<std::string> RegisteredNames();
    static std::vector<std::string> AliasesOf(std::string_view name);
    static const SceneBuilder* BuilderOf(std::string_view name);
    // The steps an async load of this scene runs, in order, before its build.
    static void SetLoadSteps(std::string name, std::function<std::vector<LoadStep>()> steps);
    // The ms each step and then the build took on the last load of this scene (empty before one).
    static std::vector<float> MeasuredCosts(std::string_view nameOrAlias);

    // Loads at the end of the frame; an unknown name is logged and nothing is loaded. The old scene's
    // objects get OnDisable and OnDestroy; what those hooks create goes with the old scene.
    static void LoadScene(std::string_view nameOrAlias);
    static void LoadScene(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view nameOrAlias);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static Scene& GetActiveScene();
    // Moves an object's root to the persistent scene, which no scene load unloads.
    static void DontDestroyOnLoad(GameObject* object);

private:
    friend class Engine;
    // The steps of a registered scene (set under its name or one of its aliases); empty when none.
    static std::vector<LoadStep> StepsFor(std::string_view name);
    static void RecordCosts(std::string_view name, std::vector<float> costs);
};

inline void DontDestroyOnLoad(GameObject* object) { SceneManager::DontDestroyOnLoad(object); }

}  // namespace eng
