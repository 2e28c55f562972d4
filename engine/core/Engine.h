#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace eng {

class GameObject;
class Component;
class Transform;
struct Vector3;
struct Quaternion;

// A part of the engine outside the core (input, physics, tweens, audio, rendering) that takes part
// in the frame. Within a phase systems run by ascending order().
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual int order() const { return 0; }
    virtual void BeginFrame() {}                          // first thing in a frame: input polling
    virtual void FixedStep(float /*dt*/) {}               // after FixedUpdates: the physics step, its events
    virtual void BeforeLateUpdate(float /*dt*/, float /*unscaledDt*/) {}  // tweens
    virtual void Render() {}                              // drawing
    virtual void EndFrame() {}                            // after end-of-frame routines
    virtual void OnSceneUnloading(Scene& /*scene*/) {}    // before a scene's objects are destroyed
    virtual void OnSceneLoaded(Scene& /*scene*/) {}       // after its Awakes
};

// Counts of what the loop has done, for reports and tests.
struct EngineStats {
    uint64_t frames = 0;
    uint64_t fixedSteps = 0;
    uint64_t sceneLoads = 0;
};

// The frame loop and the owner of every object. One engine is current at a time (tests make one
// per test). A frame runs: input; pending Starts; each due fixed step (FixedUpdate, fixed-step
// routines, physics and its events); Update, routines, invokes; tweens, LateUpdate; rendering,
// end-of-frame routines; deferred destroys, then a pending scene load.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static Engine* currentOrNull() { return current_; }

    // One frame that took realDeltaSeconds of wall time.
    void Frame(double realDeltaSeconds);
    void RunFrames(int frames, double frameSeconds = 0.02);
    void RunSeconds(double seconds, double frameSeconds = 0.02);

    // Builds a registered scene right now (outside a frame: at start-up and in tests).
    bool LoadSceneNow(std::string_view nameOrAlias);
    // Builds an unregistered scene from a builder right now; for tests and tools.
    Scene& LoadSceneNow(std::string name, const SceneBuilder& builder, int buildIndex = -1);

    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return persistent_; }
    Scene& templateScene() { return templates_; }
    const EngineStats& stats() const { return stats_; }

    // The engine's system of type T, made on first request; FindSystem does not make one.
    template <class T>
    T& GetSystem();
    template <class T>
    T* FindSystem() const;

    // Scenes whose objects run hooks: the active scene, then the persistent one.
    template <class F>
    void ForEachRunningScene(F&& f) {
        f(*active_);
        f(persistent_);
    }

private:
    template <class T>
    static size_t SystemTypeId() {
        static const char marker = 0;
        return reinterpret_cast<size_t>(&marker);
    }
    void AddSystem(std::unique_ptr<EngineSystem> system, size_t typeId);

    // The object model's side of the engine: creation, hooks, destroy, routines, scene requests.
    friend class Object;
    friend class GameObject;
    friend class Transform;
    friend class Behaviour;
    friend class SceneManager;
    friend class Resources;
    friend GameObject* Instantiate(const GameObject& original, Transform* parent);
    friend GameObject* Instantiate(const GameObject& original, const Vector3& position,
                                   const Quaternion& rotation, Transform* parent);

    // Where GameObject::Create and Instantiate put new roots: the override (a scene being built,
    // the template store) or else the active scene.
    Scene& creationScene();
    void SetCreationScene(Scene* scene) { creationOverride_ = scene; }
    Scene* creationSceneOverride() const { return creationOverride_; }
    void OnComponentAttached(Component& c);
    void OnActivationChanged(const std::vector<GameObject*>& changed, bool nowActive);
    void OnBehaviourEnabledChanged(Behaviour& b);
    // After an object left a scene for another (DontDestroyOnLoad, a new parent elsewhere).
    void OnSceneChanged(GameObject& root, const Scene* from);
    void Destroy(Object& object, float delay);
    void MoveToScene(GameObject& root, Scene& scene);
    RoutineHandle StartRoutine(Behaviour& owner, Routine routine);
    void StopRoutine(Behaviour& owner, RoutineHandle handle);
    void StopAllRoutines(const Behaviour& owner);
    void AddInvoke(Behaviour& owner, Behaviour::MethodKey key, bool keyed, std::function<void()> fn, float delay,
                   float rate);
    void CancelInvokes(const Behaviour& owner, const Behaviour::MethodKey* key);
    bool IsInvoking(const Behaviour& owner, const Behaviour::MethodKey* key) const;
    void RequestSceneLoad(const std::string& name, std::shared_ptr<AsyncOperation> op);
    bool hooksHeld() const { return holdHooks_ > 0; }
    // Deep copy of a hierarchy into the scene of parent (or the creation scene), placed at a world
    // pose when one is given; see Instantiate.
    GameObject* Clone(const GameObject& original, Transform* parent, const Vector3* position = nullptr,
                      const Quaternion* rotation = nullptr);

    struct HookList {
        std::vector<Behaviour*> items;
        std::vector<Behaviour*> pending;
        void Add(Behaviour* b) { pending.push_back(b); }
        void Merge();
        void Compact();
    };
    struct Invocation {
        Behaviour* owner;
        uint64_t ownerId;
        Behaviour::MethodKey key;
        bool keyed;
        std::function<void()> fn;
        double due;
        double rate;
        uint64_t lastFrame;
        bool cancelled;
    };
    struct DelayedDestroy {
        ObjectHandle handle;
        double due;
    };
    struct SceneRequest {
        std::string name;
        std::shared_ptr<AsyncOperation> op;
        bool started = false;
        std::vector<LoadStep> steps;
        size_t nextStep = 0;
        std::vector<float> barCosts;  // what the progress bar weighs each step and then the build by
        float barDone = 0.0f;
        std::vector<float> measured;  // ms each step took
    };
    // Gathers a request's steps and the costs its bar weighs them by (measured on the last load).
    void StartRequest(SceneRequest& request);

    void FlushStarts();
    void RunFixedStep();
    template <class Fn>
    void ForEachSystem(Fn&& fn);
    void DispatchHook(HookList& list, uint32_t bit, void (Behaviour::*hook)());
    void ResumeRoutines(detail::WaitKind phase);
    void ResumeTask(detail::RoutineTask& task);
    void RunInvokes();
    void ProcessDelayedDestroys();
    void FreeDestroyed();
    void ProcessSceneRequests();
    void UnloadScene(Scene& scene);
    void MarkDestroyed(GameObject& go);
    void MarkDestroyed(Component& c);
    void KillOwnedBy(const Behaviour& owner);
    // Runs Awake/OnEnable, in creation order, for the components under roots whose hooks were held.
    void Wake(const std::vector<GameObject*>& roots);
    void Awaken(Component& c);
    void EnableNotify(Component& c, bool enable);
    // False where no Awake or OnEnable may run: templates, held hooks, a scene that is unloading.
    bool MayWake(const GameObject& go) const;

    static inline Engine* current_ = nullptr;

    Scene persistent_{"DontDestroyOnLoad", -1, Scene::Kind::Persistent};
    Scene templates_{"Templates", -1, Scene::Kind::Templates};
    std::unique_ptr<Scene> activeOwned_;
    Scene* active_ = nullptr;
    Scene* creationOverride_ = nullptr;

    HookList fixedUpdates_, updates_, lateUpdates_;
    std::vector<Behaviour*> pendingStarts_;
    std::vector<std::unique_ptr<detail::RoutineTask>> tasks_;
    uint64_t nextRoutineId_ = 1;
    std::vector<Invocation> invokes_;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<GameObject*> destroyedObjects_;
    std::vector<Component*> destroyedComponents_;
    std::vector<SceneRequest> sceneRequests_;

    std::vector<std::pair<size_t, std::unique_ptr<EngineSystem>>> systems_;
    double fixedAccumulator_ = 0.0;
    int holdHooks_ = 0;
    float lastBuildMs_ = 0.0f;
    EngineStats stats_;
};

template <class T>
T& Engine::GetSystem() {
    if (T* existing = FindSystem<T>()) return *existing;
    auto system = std::make_unique<T>();
    T& ref = *system;
    AddSystem(std::move(system), SystemTypeId<T>());
    return ref;
}

template <class T>
T* Engine::FindSystem() const {
    const size_t id = SystemTypeId<T>();
    for (const auto& [typeId, system] : systems_)
        if (typeId == id) return static_cast<T*>(system.get());
    return nullptr;
}

}  // namespace eng
