/*
 * Builds and frees objects, keeps their component lists and active flags, and searches the running
 * scenes. Create gives a new object its scene before its parent; components attached from then on
 * are reported to the engine. A change of the active flag is spread over the subtree first and
 * reported once afterwards. The finds by name and tag share a depth-first walk that skips inactive
 * subtrees, takes the active scene before the persistent one and stops when its callback returns
 * true.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace eng {

// scene_ is still null here, so the Transform is attached without telling the engine.
GameObject::GameObject(std::string name) : Object(std::move(name)) {
    transform_ = new Transform();
    AttachComponent(transform_, &detail::CloneComponent<Transform>, 0, 0);
}

// The copy has no Transform, components or scene; whoever makes it must supply them. The
// destructor allows for the null transform_.
GameObject::GameObject(const GameObject& other)
    : Object(other), tag_(other.tag_), layer_(other.layer_), activeSelf_(other.activeSelf_) {}

GameObject::~GameObject() {
    // Children go first; they were marked with this object and are freed with it.
    if (transform_) {
        for (Transform* child : transform_->children_) {
            child->parent_ = nullptr;
            delete &child->gameObject();
        }
        transform_->children_.clear();
    }
    // Newest first, so the Transform attached by the constructor outlives the components added
    // later.
    for (auto it = components_.rbegin(); it != components_.rend(); ++it) delete *it;
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    Engine& engine = Engine::current();
    auto* go = new GameObject(std::move(name));
    Scene& scene = parent ? *parent->gameObject().scene_ : engine.creationScene();
    go->scene_ = &scene;
    // Made a root first, so that an object whose parent is refused still belongs to a scene.
    scene.AddRoot(go);
    if (parent) go->transform_->SetParent(parent, false);
    return go;
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Warning("Layer " + std::to_string(layer) + " is outside 0..31; '" + name() + "' keeps layer " +
                     std::to_string(layer_));
        return;
    }
    layer_ = layer;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || isDestroyed()) return;
    activeSelf_ = active;
    const Transform* p = transform_->parent();
    const bool parentActive = p ? p->gameObject().activeInHierarchy_ : true;
    std::vector<GameObject*> changed;
    UpdateActiveInHierarchy(parentActive, changed);
    // Reported only now, so hooks see final flags throughout the subtree. Everything in changed
    // flipped the same way, so one value serves for all.
    if (!changed.empty())
        if (Engine* engine = Engine::currentOrNull()) engine->OnActivationChanged(changed, activeInHierarchy_);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive, std::vector<GameObject*>& changed) {
    const bool now = parentActive && activeSelf_;
    // Descendants depend on this flag and their own, so if it stays, the walk can stop. With A on,
    // B below it off and C below B, switching A off changes A alone.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    changed.push_back(this);
    for (Transform* child : transform_->children_) child->gameObject().UpdateActiveInHierarchy(now, changed);
}

void GameObject::AttachComponent(Component* c, Component::CloneFn clone, uint32_t hooks, int order) {
    c->gameObject_ = this;
    c->clone_ = clone;
    c->hookMask_ = hooks;
    c->executionOrder_ = order;
    components_.push_back(c);
    // A remembered miss would hide the new component, and an Awake run by the call below may
    // already look for it.
    ForgetLookups();
    if (scene_)
        if (Engine* engine = Engine::currentOrNull()) engine->OnComponentAttached(*c);
}

// Only unlists c; deleting it is left to the caller.
void GameObject::DetachComponent(Component* c) {
    auto it = std::find(components_.begin(), components_.end(), c);
    if (it != components_.end()) components_.erase(it);
    ForgetLookups();
}

namespace {

template <class F>
bool VisitActive(GameObject& go, F& f) {
    if (!go.activeInHierarchy()) return false;
    if (f(go)) return true;
    for (Transform* child : go.transform().children())
        if (VisitActive(child->gameObject(), f)) return true;
    return false;
}

// Calls f on each root of the running scenes, in order, until it returns true.
template <class F>
void VisitRoots(F f) {
    Engine* engine = Engine::currentOrNull();
    if (!engine) return;
    bool found = false;
    engine->ForEachRunningScene([&](Scene& scene) {
        // ForEachRunningScene visits both scenes regardless, so a hit in the first must turn the
        // second visit into a no-op.
        if (found) return;
        for (GameObject* root : scene.GetRootGameObjects())
            if ((found = f(*root))) return;
    });
}

// Visits the active objects of the running scenes in hierarchy order until f returns true.
template <class F>
void VisitRunningScenes(F f) {
    VisitRoots([&](GameObject& root) { return VisitActive(root, f); });
}

}  // namespace

GameObject* GameObject::Find(std::string_view nameOrPath) {
    GameObject* result = nullptr;
    const size_t slash = nameOrPath.find('/');
    // "Canvas/Panel/Title" looks for a root Canvas, then for Panel/Title under it. If that is
    // absent or inactive, the walk goes on to later roots named Canvas.
    if (slash != std::string_view::npos) {
        const std::string_view rootName = nameOrPath.substr(0, slash);
        const std::string_view rest = nameOrPath.substr(slash + 1);
        VisitRunningScenes([&](GameObject& go) {
            if (go.transform().parent() || go.name() != rootName) return false;
            Transform* t = go.transform().Find(rest);
            if (t && t->gameObject().activeInHierarchy()) result = &t->gameObject();
            return result != nullptr;
        });
        return result;
    }
    VisitRunningScenes([&](GameObject& go) {
        if (go.name() == nameOrPath) result = &go;
        return result != nullptr;
    });
    return result;
}

// Inactive roots are passed too, which lets the callback decide about them.
void GameObject::VisitRunningRoots(bool (*f)(GameObject& root, void* context), void* context) {
    VisitRoots([&](GameObject& root) { return f(root, context); });
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* result = nullptr;
    VisitRunningScenes([&](GameObject& go) {
        if (go.tag_ == tag) result = &go;
        return result != nullptr;
    });
    return result;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> result;
    VisitRunningScenes([&](GameObject& go) {
        if (go.tag_ == tag) result.push_back(&go);
        // Returning false keeps the walk going, so matches come in hierarchy order and the first
        // is the one FindWithTag returns.
        return false;
    });
    return result;
}

}  // namespace eng
