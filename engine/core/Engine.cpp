/*
 * Drives the game loop: a frame advances time, then runs starts, fixed steps, updates, routines,
 * timed calls, rendering, destruction and scene loads in a fixed order. Components join when
 * attached or woken, and behaviours sit in hook lists sorted by execution order. Destroying an
 * object marks it and runs its last hooks, while its memory is released later in FreeDestroyed, so
 * loops can still test pointers they hold. A scene load empties the old scene, builds the new one
 * with hooks held back, then wakes it as a whole.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <iterator>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace eng {
namespace {

using detail::kTimeEpsilon;

constexpr float kStepBudgetMs = 12.0f;     // declared step cost an async load may run per frame
constexpr float kDeclaredBuildMs = 50.0f;  // a build's weight on the bar before it was measured

// The instance ID breaks ties, so behaviours with equal execution order still run in a fixed
// sequence.
bool ByOrderThenCreation(const Behaviour* a, const Behaviour* b) {
    if (a->executionOrder() != b->executionOrder()) return a->executionOrder() < b->executionOrder();
    return a->GetInstanceID() < b->GetInstanceID();
}

void CollectPreOrder(GameObject& go, std::vector<GameObject*>& out) {
    out.push_back(&go);
    for (Transform* child : go.transform().children()) CollectPreOrder(child->gameObject(), out);
}

}  // namespace

Engine::Engine() {
    assert(!current_ && "one engine at a time");
    current_ = this;
    // The clock is static state, so it is reset here for each new engine. The empty scene below
    // gives creationScene() a target before the first load.
    Time::state_ = {};
    activeOwned_ = std::make_unique<Scene>("Untitled", -1, Scene::Kind::Regular);
    active_ = activeOwned_.get();
}

Engine::~Engine() {
    // An unload's hooks may make objects in a scene already emptied (they never wake): sweep again.
    Scene* scenes[] = {active_, &persistent_, &templates_};
    auto anyLeft = [&] {
        return std::any_of(std::begin(scenes), std::end(scenes), [](Scene* s) { return s->rootCount() > 0; });
    };
    // Scenes are emptied while the systems and current_ still exist, because destroy hooks and
    // OnSceneUnloading may use them.
    do {
        for (Scene* scene : scenes) UnloadScene(*scene);
    } while (anyLeft());
    tasks_.clear();
    invokes_.clear();
    systems_.clear();
    current_ = nullptr;
}

Engine& Engine::current() {
    assert(current_ && "no engine is running");
    return *current_;
}

Scene& Engine::creationScene() { return creationOverride_ ? *creationOverride_ : *active_; }

void Engine::AddSystem(std::unique_ptr<EngineSystem> system, size_t typeId) {
    const int order = system->order();
    // Stops at the first larger order, so equal orders keep the sequence they were added in: a new
    // 10 goes after the existing 10s and before a 20.
    auto at = std::find_if(systems_.begin(), systems_.end(),
                           [&](const auto& entry) { return entry.second->order() > order; });
    systems_.insert(at, {typeId, std::move(system)});
}

// By index: a system made on first use inside another's hook joins the list mid-walk.
template <class Fn>
void Engine::ForEachSystem(Fn&& fn) {
    for (size_t i = 0; i < systems_.size(); ++i) fn(systems_[i].second.get());
}

void Engine::Frame(double realDeltaSeconds) {
    Time::State& t = Time::state_;
    // Written as a negated test so that NaN, which fails every comparison, also becomes 0.
    if (!(realDeltaSeconds >= 0.0)) realDeltaSeconds = 0.0;
    t.unscaledDelta = realDeltaSeconds;
    t.unscaledTime += realDeltaSeconds;
    t.realtime += realDeltaSeconds;
    // Only game time is scaled and capped. With a scale of 1 and a cap of 0.1, a 2 second hitch
    // moves game time by 0.1 while the unscaled time moves by 2.
    t.delta = std::min(realDeltaSeconds * t.timeScale, t.maxDelta);
    t.time += t.delta;
    ++t.frameCount;
    ++stats_.frames;

    ForEachSystem([&](EngineSystem* s) { s->BeginFrame(); });
    FlushStarts();

    // Time left over carries into the next frame: from an empty accumulator, a delta of 0.05 with
    // steps of 0.02 runs two steps and keeps 0.01. The epsilon stops rounding from delaying a step
    // that is due, and the timeScale test ends the loop if a hook pauses the game.
    fixedAccumulator_ += t.delta;
    while (fixedAccumulator_ + kTimeEpsilon >= t.fixedDelta && t.timeScale > 0.0f) {
        fixedAccumulator_ -= t.fixedDelta;
        RunFixedStep();
    }

    // Starts are flushed again before each group of hooks, so a behaviour made in the previous
    // phase has started before its first hook here.
    FlushStarts();
    DispatchHook(updates_, kHookUpdate, &Behaviour::Update);
    ResumeRoutines(detail::WaitKind::NextFrame);
    RunInvokes();

    ForEachSystem([&](EngineSystem* s) {
        s->BeforeLateUpdate(static_cast<float>(t.delta), static_cast<float>(t.unscaledDelta));
    });
    FlushStarts();
    DispatchHook(lateUpdates_, kHookLateUpdate, &Behaviour::LateUpdate);

    ForEachSystem([&](EngineSystem* s) { s->Render(); });
    ResumeRoutines(detail::WaitKind::EndOfFrame);
    ForEachSystem([&](EngineSystem* s) { s->EndFrame(); });

    // Delayed destroys come first so that their objects are freed in this same frame. Requested
    // scene loads come last, when no hook list is being walked, because unloading frees objects.
    ProcessDelayedDestroys();
    FreeDestroyed();
    ProcessSceneRequests();
}

void Engine::RunFixedStep() {
    Time::State& t = Time::state_;
    // Advanced before the hooks, so they see the time at the end of their step.
    t.fixedTime += t.fixedDelta;
    t.inFixedStep = true;
    FlushStarts();
    DispatchHook(fixedUpdates_, kHookFixedUpdate, &Behaviour::FixedUpdate);
    ResumeRoutines(detail::WaitKind::FixedStep);
    ForEachSystem([&](EngineSystem* s) { s->FixedStep(static_cast<float>(t.fixedDelta)); });
    t.inFixedStep = false;
    ++stats_.fixedSteps;
}

void Engine::RunFrames(int frames, double frameSeconds) {
    for (int i = 0; i < frames; ++i) Frame(frameSeconds);
}

// Measured in unscaled time, so timeScale does not change how many frames run. frameSeconds must
// be above zero for the loop to end, and the epsilon avoids an extra frame when the sum falls just
// short.
void Engine::RunSeconds(double seconds, double frameSeconds) {
    const double end = Time::state_.realtime + seconds - kTimeEpsilon;
    while (Time::state_.realtime < end) Frame(frameSeconds);
}

// items is already sorted, so sorting the newcomers and merging them in avoids sorting the whole
// list again.
void Engine::HookList::Merge() {
    if (pending.empty()) return;
    std::stable_sort(pending.begin(), pending.end(), ByOrderThenCreation);
    const size_t mid = items.size();
    items.insert(items.end(), pending.begin(), pending.end());
    pending.clear();
    std::inplace_merge(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(mid), items.end(),
                       ByOrderThenCreation);
}

void Engine::HookList::Compact() {
    auto dead = [](Behaviour* b) { return b->isDestroyed(); };
    items.erase(std::remove_if(items.begin(), items.end(), dead), items.end());
    pending.erase(std::remove_if(pending.begin(), pending.end(), dead), pending.end());
}

void Engine::DispatchHook(HookList& list, uint32_t, void (Behaviour::*hook)()) {
    list.Merge();
    // The count is taken once, after the merge, so this pass covers just the behaviours listed
    // when it began.
    const size_t n = list.items.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = list.items[i];
        // Tested right before each call, because an earlier hook may have disabled, deactivated or
        // destroyed this behaviour. The started_ test keeps Update from running ahead of Start.
        if (!b->started_ || !b->enabled_ || b->isDestroyed() || !b->gameObject().activeInHierarchy()) continue;
        (b->*hook)();
    }
}

void Engine::FlushStarts() {
    // Starts may create behaviours whose own Starts belong to this same flush.
    for (int round = 0; round < 64 && !pendingStarts_.empty(); ++round) {
        // Taking the queue away lets Starts queue more behaviours for the next round without
        // disturbing this walk. After 64 rounds, whatever is left waits for the next flush.
        std::vector<Behaviour*> batch;
        batch.swap(pendingStarts_);
        std::stable_sort(batch.begin(), batch.end(), ByOrderThenCreation);
        for (Behaviour* b : batch) {
            // Cleared even if the behaviour is skipped below, so one disabled before its Start can
            // be queued again when it is next enabled.
            b->startQueued_ = false;
            if (b->isDestroyed() || b->started_ || !b->isActiveAndEnabled()) continue;
            // Set even without a Start override, since DispatchHook skips behaviours that have not
            // started.
            b->started_ = true;
            if (b->hookMask() & kHookStart) b->Start();
        }
    }
}

void Engine::OnComponentAttached(Component& c) {
    GameObject& go = c.gameObject();
    if (go.isDestroyed()) {
        // Added by one of the object's own destroy hooks: it goes with the object, unwoken.
        c.destroyed_ = true;
        ObjectTable::Retire(c);
        return;
    }
    if (!go.scene() || !go.scene()->runsHooks()) return;
    // Inactive objects are listed too; DispatchHook checks activity at call time, so toggling an
    // object needs no change to the lists.
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        const uint32_t m = b->hookMask();
        if (m & kHookFixedUpdate) fixedUpdates_.Add(b);
        if (m & kHookUpdate) updates_.Add(b);
        if (m & kHookLateUpdate) lateUpdates_.Add(b);
    }
    if (go.activeInHierarchy()) Awaken(c);
}

// Nothing wakes while hooks are held, in a scene being unloaded, or in one that runs no hooks.
bool Engine::MayWake(const GameObject& go) const {
    const Scene* scene = go.scene();
    return scene && scene->runsHooks() && !scene->unloading() && !hooksHeld();
}

void Engine::Awaken(Component& c) {
    if (c.awoken_ || c.isDestroyed() || !MayWake(c.gameObject())) return;
    // Set before the call, so a hook that activates the object again cannot run Awake twice.
    c.awoken_ = true;
    c.Awake();
    // Awake may have destroyed or deactivated its own object. In the second case OnEnable comes
    // with the next activation.
    if (c.isDestroyed() || !c.gameObject().activeInHierarchy()) return;
    if (c.enabledSelf()) EnableNotify(c, true);
}

// Keeps OnEnable and OnDisable strictly paired through enabledNotified_: a repeated notice does
// nothing, and a component that never got OnEnable gets no OnDisable. The disabling side does not
// ask MayWake, so components in an unloading scene still get their OnDisable.
void Engine::EnableNotify(Component& c, bool enable) {
    if (enable) {
        if (c.enabledNotified_ || !MayWake(c.gameObject())) return;
        c.enabledNotified_ = true;
        c.OnEnable();
        // Start is queued by the first enable. The two flags keep later enables from queuing it
        // twice or running it again, and OnEnable may have destroyed the behaviour.
        if (auto* b = dynamic_cast<Behaviour*>(&c); b && !b->started_ && !b->startQueued_ && !b->isDestroyed()) {
            b->startQueued_ = true;
            pendingStarts_.push_back(b);
        }
    } else {
        if (!c.enabledNotified_) return;
        c.enabledNotified_ = false;
        c.OnDisable();
    }
}

void Engine::OnActivationChanged(const std::vector<GameObject*>& changed, bool nowActive) {
    if (hooksHeld()) return;
    for (GameObject* go : changed) {
        if (!go->scene() || !go->scene()->runsHooks()) continue;
        // A copy, because hooks may add or remove components during the walk.
        const auto components = go->components();
        for (Component* c : components) {
            // A hook may end the object or flip it back (then it is done), or destroy a later
            // component (then only that one is skipped).
            if (go->isDestroyed() || go->activeInHierarchy() != nowActive) break;
            if (c->isDestroyed()) continue;
            if (nowActive) {
                if (!c->awoken_)
                    Awaken(*c);
                else if (c->enabledSelf())
                    EnableNotify(*c, true);
            } else {
                EnableNotify(*c, false);
                // Deactivating the object ends what the behaviour owns. Disabling the behaviour
                // alone goes through OnBehaviourEnabledChanged, which leaves it running.
                if (auto* b = dynamic_cast<Behaviour*>(c)) KillOwnedBy(*b);
            }
        }
    }
}

void Engine::OnBehaviourEnabledChanged(Behaviour& b) {
    GameObject& go = b.gameObject();
    // A behaviour not yet awake is left out, since Awaken reads the flag itself and sends OnEnable
    // then.
    if (hooksHeld() || !go.scene() || !go.scene()->runsHooks() || !b.awoken_ || !go.activeInHierarchy()) return;
    EnableNotify(b, b.enabled_);
}

// Gathers the components of all active objects under the roots first and wakes them by instance
// ID, so the order does not depend on the hierarchy. Each is tested again before waking, because
// an earlier Awake may have destroyed or deactivated it.
void Engine::Wake(const std::vector<GameObject*>& roots) {
    std::vector<GameObject*> objects;
    for (GameObject* root : roots) CollectPreOrder(*root, objects);
    std::vector<Component*> order;
    for (GameObject* go : objects)
        if (go->activeInHierarchy())
            for (Component* c : go->components()) order.push_back(c);
    std::stable_sort(order.begin(), order.end(),
                     [](const Component* a, const Component* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    for (Component* c : order)
        if (!c->isDestroyed() && c->gameObject().activeInHierarchy()) Awaken(*c);
}

void Engine::Destroy(Object& object, float delay) {
    if (object.isDestroyed()) return;
    if (delay > 0.0f) {
        // Stores a handle instead of a pointer, since the object may be gone by the due time. The
        // delay counts game time, so it stands still while timeScale is 0.
        delayedDestroys_.push_back({object.handle(), Time::state_.time + delay});
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(&object)) {
        MarkDestroyed(*go);
    } else if (auto* c = dynamic_cast<Component*>(&object)) {
        if (dynamic_cast<Transform*>(c)) {
            Log::Error("A Transform cannot be destroyed; destroy its GameObject '" + c->gameObject().name() + "'");
            return;
        }
        MarkDestroyed(*c);
    } else {
        Log::Warning("Destroy ignored an object that is neither a GameObject nor a component");
    }
}

void Engine::MarkDestroyed(GameObject& root) {
    if (root.isDestroyed()) return;
    std::vector<GameObject*> objects;
    CollectPreOrder(root, objects);
    // Mark everything first so hooks run below already see the whole subtree as gone.
    for (GameObject* go : objects) {
        go->destroyed_ = true;
        ObjectTable::Retire(*go);
        for (Component* c : go->components()) {
            c->destroyed_ = true;
            ObjectTable::Retire(*c);
        }
    }
    // It leaves its parent's children (or its scene's roots) at once, but keeps its own link to the
    // parent through its hooks, so OnDisable and OnDestroy still see where it was.
    root.transform().Unlist();
    // Only the root is queued for deletion, although its whole subtree was marked.
    destroyedObjects_.push_back(&root);
    const bool hooks = root.scene() && root.scene()->runsHooks();
    for (GameObject* go : objects) {
        const auto components = go->components();
        for (Component* c : components)
            if (auto* b = dynamic_cast<Behaviour*>(c)) KillOwnedBy(*b);
        if (!hooks) continue;
        // Within an object, all the OnDisable calls come before the first OnDestroy. Components
        // that never woke get no OnDestroy.
        for (Component* c : components) EnableNotify(*c, false);
        for (Component* c : components)
            if (c->awoken_) c->OnDestroy();
    }
    root.transform().ForgetParent();
}

void Engine::MarkDestroyed(Component& c) {
    if (c.isDestroyed()) return;
    c.destroyed_ = true;
    ObjectTable::Retire(c);
    // Taken off its object's list before the hooks run, so FreeDestroyed deletes it on its own.
    c.gameObject().DetachComponent(&c);
    destroyedComponents_.push_back(&c);
    if (auto* b = dynamic_cast<Behaviour*>(&c)) KillOwnedBy(*b);
    GameObject& go = c.gameObject();
    if (go.scene() && go.scene()->runsHooks()) {
        EnableNotify(c, false);
        if (c.awoken_) c.OnDestroy();
    }
}

void Engine::ProcessDelayedDestroys() {
    if (delayedDestroys_.empty()) return;
    const double now = Time::state_.time;
    std::vector<ObjectHandle> due;
    // Due handles are collected first and destroyed once the list is settled, because a destroy
    // hook may add new delayed destroys.
    auto it = std::remove_if(delayedDestroys_.begin(), delayedDestroys_.end(), [&](const DelayedDestroy& d) {
        if (d.due > now + kTimeEpsilon) return false;
        due.push_back(d.handle);
        return true;
    });
    delayedDestroys_.erase(it, delayedDestroys_.end());
    // Handles whose object has already gone resolve to null and are skipped.
    for (ObjectHandle h : due)
        if (Object* o = ObjectTable::Resolve(h)) Destroy(*o, 0.0f);
}

void Engine::FreeDestroyed() {
    if (destroyedObjects_.empty() && destroyedComponents_.empty()) return;
    // These lists hold raw pointers, so marked entries must leave them before anything is deleted
    // below.
    fixedUpdates_.Compact();
    updates_.Compact();
    lateUpdates_.Compact();
    std::erase_if(pendingStarts_, [](Behaviour* b) { return b->isDestroyed(); });
    std::erase_if(tasks_, [](const auto& t) { return !t->root && !t->running; });
    std::erase_if(invokes_, [](const Invocation& i) { return i.cancelled; });
    // Freeing may run destructors that destroy more; loop until nothing is left.
    while (!destroyedObjects_.empty() || !destroyedComponents_.empty()) {
        // Moved into locals so that destroys made by a destructor land in the emptied lists and
        // are picked up by the next round.
        auto components = std::move(destroyedComponents_);
        auto objects = std::move(destroyedObjects_);
        destroyedComponents_.clear();
        destroyedObjects_.clear();
        for (Component* c : components) delete c;
        for (GameObject* go : objects) delete go;
    }
}

void Engine::MoveToScene(GameObject& object, Scene& scene) {
    // Scenes track roots, so passing a child moves the entire tree it belongs to.
    GameObject& root = object.transform().root().gameObject();
    Scene* from = root.scene();
    if (from == &scene) return;
    if (from) from->RemoveRoot(&root);
    scene.AddRoot(&root);
    std::vector<GameObject*> objects;
    CollectPreOrder(root, objects);
    for (GameObject* go : objects) go->scene_ = &scene;
    OnSceneChanged(root, from);
}

void Engine::OnSceneChanged(GameObject& root, const Scene* from) {
    // Objects made in an unloading scene sleep; one taken out of it into a live scene wakes there.
    if (from && from->unloading() && MayWake(root)) Wake({&root});
}

// Only queues the load; the work happens at the end of a frame. A request without an operation is
// a plain one and skips the spread-out steps.
void Engine::RequestSceneLoad(const std::string& name, std::shared_ptr<AsyncOperation> op) {
    if (op) op->sceneName_ = name;
    SceneRequest request;
    request.name = name;
    request.op = std::move(op);
    sceneRequests_.push_back(std::move(request));
}

void Engine::StartRequest(SceneRequest& r) {
    r.started = true;
    r.steps = SceneManager::StepsFor(r.name);
    r.barCosts.clear();
    const std::vector<float> last = SceneManager::MeasuredCosts(r.name);
    // A full record has one cost per step plus the build, so 3 steps need 4 entries. With any
    // other length the steps use their declared costs, but the last entry, if there is one, still
    // weighs the build.
    const bool measuredSteps = last.size() == r.steps.size() + 1;
    for (size_t i = 0; i < r.steps.size(); ++i)
        r.barCosts.push_back(std::max(0.0f, measuredSteps ? last[i] : r.steps[i].cost));
    r.barCosts.push_back(last.empty() ? kDeclaredBuildMs : std::max(0.0f, last.back()));
}

// Steps are packed into frames by their declared costs, never by the clock, so a load takes the
// same frames on every run; the clock only measures them for the next load's bar.
void Engine::ProcessSceneRequests() {
    if (sceneRequests_.empty()) return;
    std::string load;
    // A plain request wins its frame (the last of them); background loads keep waiting.
    for (auto it = sceneRequests_.begin(); it != sceneRequests_.end();) {
        if (!it->op) {
            load = it->name;
            it = sceneRequests_.erase(it);
        } else if (it->op->cancelled_) {
            it = sceneRequests_.erase(it);
        } else {
            ++it;
        }
    }
    std::shared_ptr<AsyncOperation> finished;
    std::vector<float> finishedCosts;
    float used = 0.0f;
    bool ranAny = false;
    for (size_t i = 0; i < sceneRequests_.size();) {
        if (!sceneRequests_[i].started) StartRequest(sceneRequests_[i]);
        bool ranHere = false;
        while (sceneRequests_[i].nextStep < sceneRequests_[i].steps.size()) {
            SceneRequest& r = sceneRequests_[i];
            const float cost = std::max(0.0f, r.steps[r.nextStep].cost);
            // The first step of a frame runs whatever its cost, so an expensive one cannot block
            // the load. With costs 5, 6 and 20 against the budget of 12, one frame runs 5 and 6,
            // and the next runs 20 alone.
            if (ranAny && used + cost > kStepBudgetMs) break;
            // Copied because run() may request another load, which can reallocate sceneRequests_
            // and leave r dangling.
            std::function<void()> run = r.steps[r.nextStep].run;
            const auto t0 = std::chrono::steady_clock::now();
            if (run) run();
            const float ms = std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - t0).count();
            SceneRequest& after = sceneRequests_[i];  // a step may have asked for more loads
            after.measured.push_back(ms);
            after.barDone += after.barCosts[after.nextStep];
            ++after.nextStep;
            used += cost;
            ranAny = ranHere = true;
        }
        SceneRequest& r = sceneRequests_[i];
        AsyncOperation& op = *r.op;
        const size_t n = r.steps.size();
        // Counts steps and stops at 0.9 until the scene is built: 2 of 4 steps give 0.45.
        op.progress_ = n == 0 ? 0.9f : 0.9f * static_cast<float>(r.nextStep) / static_cast<float>(n);
        float total = 0.0f;
        for (float c : r.barCosts) total += c;
        // Weighted by cost instead of step count: with steps of 10 and 30 and a build of 60,
        // finishing the first step gives 0.1.
        op.fraction_ = total > 0.0f ? r.barDone / total : 0.0f;
        // The build gets a frame of its own, after the one that ran the last step.
        if (r.nextStep == n && !ranHere && op.allowSceneActivation && !op.cancelled_ && load.empty()) {
            // Setting load also makes any other finished request wait for a later frame, so at
            // most one scene is built here.
            load = r.name;
            finished = r.op;
            finishedCosts = std::move(r.measured);
            sceneRequests_.erase(sceneRequests_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
    if (load.empty()) return;
    LoadSceneNow(load);
    if (finished) {
        // The build time goes last, which gives the one-per-step-plus-build layout that
        // StartRequest looks for.
        finishedCosts.push_back(lastBuildMs_);
        SceneManager::RecordCosts(load, std::move(finishedCosts));
        finished->progress_ = 1.0f;
        finished->fraction_ = 1.0f;
        finished->done_ = true;
    }
}

void Engine::UnloadScene(Scene& scene) {
    // The flag stays set, so repeated sweeps tell the systems once and objects made by the hooks
    // below do not wake.
    if (!scene.unloading_) {
        scene.unloading_ = true;
        ForEachSystem([&](EngineSystem* s) { s->OnSceneUnloading(scene); });
    }
    // OnDestroys run here may add roots to this scene (debris, effects); those go with it.
    while (!scene.roots_.empty()) {
        // A copy, because MarkDestroyed takes roots off the scene's list. The test below skips
        // those that an earlier root's hooks have moved or reparented.
        const auto roots = scene.roots_;
        for (GameObject* root : roots)
            if (root->scene() == &scene && !root->transform().parent())
                MarkDestroyed(*root);  // still its root
    }
    FreeDestroyed();
}

bool Engine::LoadSceneNow(std::string_view nameOrAlias) {
    const std::string name = SceneManager::Resolve(nameOrAlias);
    const SceneBuilder* builder = name.empty() ? nullptr : SceneManager::BuilderOf(name);
    // An unknown name leaves the current scene untouched.
    if (!builder) {
        Log::Error("Scene '" + std::string(nameOrAlias) + "' is not registered; nothing was loaded");
        return false;
    }
    LoadSceneNow(name, *builder, SceneManager::BuildIndexOf(name));
    return true;
}

Scene& Engine::LoadSceneNow(std::string name, const SceneBuilder& builder, int buildIndex) {
    const auto t0 = std::chrono::steady_clock::now();
    UnloadScene(*active_);
    activeOwned_ = std::make_unique<Scene>(std::move(name), buildIndex, Scene::Kind::Regular);
    active_ = activeOwned_.get();
    // With hooks held, objects made by the builder stay asleep until the whole scene exists, so an
    // Awake can find any of them. The override is restored to its earlier value afterwards.
    ++holdHooks_;
    Scene* previous = creationOverride_;
    creationOverride_ = active_;
    builder(*active_);
    creationOverride_ = previous;
    --holdHooks_;
    // Objects the builder moved to the persistent scene wake with the rest; those awake already are skipped.
    std::vector<GameObject*> roots = active_->GetRootGameObjects();
    roots.insert(roots.end(), persistent_.GetRootGameObjects().begin(),
                 persistent_.GetRootGameObjects().end());
    // Runs Awake and OnEnable now; the Starts this queues wait for the next FlushStarts.
    Wake(roots);
    // The measured time covers unloading the old scene and waking the new one as well as the
    // builder.
    lastBuildMs_ = std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (SceneManager::BuilderOf(active_->name())) SceneManager::RecordCosts(active_->name(), {lastBuildMs_});
    ++stats_.sceneLoads;
    ForEachSystem([&](EngineSystem* s) { s->OnSceneLoaded(*active_); });
    return *active_;
}

}  // namespace eng
