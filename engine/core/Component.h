#pragma once
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "engine/core/Object.h"

namespace eng {

class GameObject;
class Transform;

// Hooks a component class really overrides, found at compile time so the engine keeps only the
// behaviours that need a hook in that hook's list.
enum HookBit : uint32_t {
    kHookStart = 1u << 0,
    kHookUpdate = 1u << 1,
    kHookFixedUpdate = 1u << 2,
    kHookLateUpdate = 1u << 3,
    kHookCollisionEnter = 1u << 4,
    kHookCollisionStay = 1u << 5,
    kHookCollisionExit = 1u << 6,
    kHookTriggerEnter = 1u << 7,
    kHookTriggerStay = 1u << 8,
    kHookTriggerExit = 1u << 9,
    kHookWillRenderObject = 1u << 10,
};

// Something attached to a GameObject. Lifecycle hooks run for every component; the per-frame and
// physics hooks live on Behaviour. Components are copy-constructible: Instantiate copies their data.
// A component with runtime state (engine handles, caches) must reset it in its copy constructor.
class Component : public Object {
public:
    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // "when created": once, when the object is first active (after the whole scene exists).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // After this object or an ancestor moved to another parent.
    virtual void OnTransformParentChanged() {}

    // Components without an enabled flag count as enabled.
    virtual bool enabledSelf() const { return true; }
    bool isAwake() const { return awoken_; }
    uint32_t hookMask() const { return hookMask_; }
    int executionOrder() const { return executionOrder_; }

protected:
    Component() = default;
    Component(const Component& other);

private:
    friend class GameObject;
    friend class Engine;
    using CloneFn = Component* (*)(const Component&);

    GameObject* gameObject_ = nullptr;
    CloneFn clone_ = nullptr;
    uint32_t hookMask_ = 0;
    int executionOrder_ = 0;
    bool awoken_ = false;
    bool enabledNotified_ = false;  // OnEnable ran and OnDisable has not yet
};

}  // namespace eng
