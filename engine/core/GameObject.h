#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace eng {

class Scene;

// An object in a scene: a name, a tag, a layer, an active flag, one Transform and an ordered list
// of components. Created with GameObject::Create; owned by its scene and freed by Destroy.
class GameObject final : public Object {
public:
    // Creates an active object in the scene being built (or the active scene), under parent if given.
    // Made while a scene unloads (by an OnDestroy the unload runs), it belongs to the dying scene: it
    // gets no hooks and is destroyed with it, unless DontDestroyOnLoad or a parent in a live scene
    // takes it out, where it wakes. A destroyed parent is refused (logged): it stays a root.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;

    Transform& transform() const { return *transform_; }
    Scene* scene() const { return scene_; }

    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Adds a component; on an active object in play its Awake (and OnEnable) run before this returns.
    // On a destroyed object (from its own OnDestroy) the component is destroyed with it at once.
    template <class T>
    T* AddComponent();
    template <class T>
    T* GetComponent() const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        GetComponents(out);
        return out;
    }
    // Self first, then descendants depth first in hierarchy order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }
    // Self first, then ancestors.
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<Component*>& components() const { return components_; }

    // Global finds see active objects only. Find accepts a path from a root ("Canvas/Panel").
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    // First component of type T in the running scenes (active scene, then the persistent one), roots
    // in creation order, each depth first; objects inactive in the hierarchy only with includeInactive.
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false);
    // Every such component, in the same order, appended to out.
    template <class T>
    static void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false);

private:
    friend class Engine;
    friend class Scene;
    friend class Transform;
    explicit GameObject(std::string name);
    GameObject(const GameObject& other);  // copies name, tag, layer and active flag only
    void AttachComponent(Component* c, Component::CloneFn clone, uint32_t hooks, int order);
    void DetachComponent(Component* c);
    void UpdateActiveInHierarchy(bool parentActive, std::vector<GameObject*>& changed);
    // Calls f(root, context) for each root of the running scenes until it returns true.
    static void VisitRunningRoots(bool (*f)(GameObject& root, void* context), void* context);
    template <class T>
    static T* FindInSubtree(const GameObject& go, bool includeInactive);
    template <class T>
    static void CollectInSubtree(const GameObject& go, std::vector<T*>& out, bool includeInactive);

    // The last few GetComponent answers (found or not), by type: a race asks the same objects for
    // the same parts every frame. Cleared whenever the component list changes. Main thread only.
    struct Lookup {
        const void* type = nullptr;
        void* found = nullptr;
    };
    template <class T>
    static const void* TypeKey() {
        static const char key = 0;
        return &key;
    }
    void ForgetLookups() const { lookups_ = {}; }

    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<Component*> components_;
    mutable std::array<Lookup, 4> lookups_{};
    mutable uint8_t nextLookup_ = 0;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
};

namespace detail {
template <class T>
Component* CloneComponent(const Component& original) {
    return new T(static_cast<const T&>(original));
}
}  // namespace detail

template <class T>
T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>, "components derive from eng::Component");
    static_assert(!std::is_same_v<T, Transform>, "every object already has its Transform");
    T* c = new T();
    AttachComponent(c, &detail::CloneComponent<T>, detail::HookMaskOf<T>(), detail::ExecutionOrderOf<T>());
    return c;
}

template <class T>
T* GameObject::GetComponent() const {
    const void* key = TypeKey<T>();
    for (const Lookup& l : lookups_)
        if (l.type == key) return static_cast<T*>(l.found);
    T* found = nullptr;
    for (Component* c : components_)
        if ((found = dynamic_cast<T*>(c))) break;
    lookups_[nextLookup_] = {key, found};
    nextLookup_ = static_cast<uint8_t>((nextLookup_ + 1) % lookups_.size());
    return found;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
    for (Component* c : components_)
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
}

template <class T>
T* GameObject::FindInSubtree(const GameObject& go, bool includeInactive) {
    if (!includeInactive && !go.activeInHierarchy_) return nullptr;
    if (T* t = go.GetComponent<T>()) return t;
    for (Transform* child : go.transform_->children())
        if (T* t = FindInSubtree<T>(child->gameObject(), includeInactive)) return t;
    return nullptr;
}

template <class T>
void GameObject::CollectInSubtree(const GameObject& go, std::vector<T*>& out, bool includeInactive) {
    if (!includeInactive && !go.activeInHierarchy_) return;
    go.GetComponents(out);
    for (Transform* child : go.transform_->children()) CollectInSubtree(child->gameObject(), out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    return FindInSubtree<T>(*this, includeInactive);
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    CollectInSubtree(*this, out, includeInactive);
}

template <class T>
T* GameObject::FindObjectOfType(bool includeInactive) {
    struct Search {
        bool includeInactive;
        T* found = nullptr;
    } search{includeInactive};
    VisitRunningRoots(
        [](GameObject& root, void* context) {
            auto* s = static_cast<Search*>(context);
            s->found = FindInSubtree<T>(root, s->includeInactive);
            return s->found != nullptr;
        },
        &search);
    return search.found;
}

template <class T>
void GameObject::FindObjectsOfType(std::vector<T*>& out, bool includeInactive) {
    struct Search {
        std::vector<T*>& out;
        bool includeInactive;
    } search{out, includeInactive};
    VisitRunningRoots(
        [](GameObject& root, void* context) {
            auto* s = static_cast<Search*>(context);
            CollectInSubtree(root, s->out, s->includeInactive);
            return false;
        },
        &search);
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (Transform* t = transform_; t; t = t->parent())
        if (T* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}

}  // namespace eng
