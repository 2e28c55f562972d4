#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace eng {

class Collision;
class Collider;
class Camera;

// A component with an enabled flag and the per-frame, physics and render hooks. Per-frame and
// per-step hooks run only while it is enabled and its object is active in the hierarchy.
// A class may declare `static constexpr int executionOrder = N;` (default 0, lower runs first).
class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool enabledSelf() const override { return enabled_; }
    bool isActiveAndEnabled() const;

    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnWillRenderObject(Camera&) {}

    bool hasStarted() const { return started_; }

    // Runs the routine at once up to its first wait; it then belongs to this behaviour and ends when
    // the object is destroyed or deactivated (not when the behaviour is disabled).
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Calls on game time; they end with the object like routines. A repeating call fires at most once a
    // frame. Member-function forms can be cancelled or queried by the method.
    void Invoke(std::function<void()> fn, float delay);
    void InvokeRepeating(std::function<void()> fn, float delay, float rate);
    template <class T>
    void Invoke(void (T::*method)(), float delay) {
        InvokeKeyed(KeyOf(method), [this, method] { (static_cast<T*>(this)->*method)(); }, delay, -1.0f);
    }
    template <class T>
    void InvokeRepeating(void (T::*method)(), float delay, float rate) {
        InvokeKeyed(KeyOf(method), [this, method] { (static_cast<T*>(this)->*method)(); }, delay, rate);
    }
    template <class T>
    void CancelInvoke(void (T::*method)()) {
        CancelInvokeKeyed(KeyOf(method));
    }
    template <class T>
    bool IsInvoking(void (T::*method)()) const {
        return IsInvokingKeyed(KeyOf(method));
    }
    void CancelInvoke();
    bool IsInvoking() const;

    // An opaque key for a member function, used to find its pending calls again.
    struct MethodKey {
        unsigned char bytes[16] = {};
        bool operator==(const MethodKey&) const = default;
    };

protected:
    Behaviour() = default;
    Behaviour(const Behaviour& other);

private:
    friend class Engine;
    template <class M>
    static MethodKey KeyOf(M method) {
        static_assert(sizeof(M) <= sizeof(MethodKey::bytes));
        MethodKey key;
        __builtin_memcpy(key.bytes, &method, sizeof(M));
        return key;
    }
    void InvokeKeyed(MethodKey key, std::function<void()> fn, float delay, float rate);
    void CancelInvokeKeyed(MethodKey key);
    bool IsInvokingKeyed(MethodKey key) const;

    bool enabled_ = true;
    bool started_ = false;
    bool startQueued_ = false;
};

namespace detail {

// True unless T inherits Behaviour's own empty hook (an inaccessible override counts as overridden).
#define DUSTBOWL_HOOK_OVERRIDDEN(T, name, signature)                                       \
    ([] {                                                                                  \
        if constexpr (requires { &T::name; })                                              \
            return !std::is_same_v<decltype(&T::name), signature>;                         \
        else                                                                               \
            return true;                                                                   \
    }())

template <class T>
constexpr uint32_t HookMaskOf() {
    if constexpr (!std::is_base_of_v<Behaviour, T>) {
        return 0;
    } else {
        uint32_t m = 0;
        if (DUSTBOWL_HOOK_OVERRIDDEN(T, Start, void (Behaviour::*)())) m |= kHookStart;
        if (DUSTBOWL_HOOK_OVERRIDDEN(T, Update, void (Behaviour::*)())) m |= kHookUpdate;
        if (DUSTBOWL_HOOK_OVERRIDDEN(T, FixedUpdate, void (Behaviour::*)())) m |= kHookFixedUpdate;
        if (DUSTBOWL_HOOK_OVERRIDDEN(T, LateUpdate, void (Behaviour::*)())) m |= kHookLateUpdate;
        using C = void (Behaviour::*)(const Collision&);
        using Tr = void (Behaviour::*)(Collider&);
        if (DUSTBOWL_HOOK_OVERRIDDEN(T, OnCollisionEnter, C)) m |= kHookCollisionEnter;
        if (DUSTBOWL_HOOK_OVERRIDDEN(T, OnCollisionStay, C)) m |= kHookCollisionStay;
        if (DUSTBOWL_HOOK_OVERRIDDEN(T, OnCollisionExit, C)) m |= kHookCollisionExit;
        if (DUSTBOWL_HOOK_OVERRIDDEN(T, OnTriggerEnter, Tr)) m |= kHookTriggerEnter;
        if (DUSTBOWL_HOOK_OVERRIDDEN(T, OnTriggerStay, Tr)) m |= kHookTriggerStay;
        if (DUSTBOWL_HOOK_OVERRIDDEN(T, OnTriggerExit, Tr)) m |= kHookTriggerExit;
        if (DUSTBOWL_HOOK_OVERRIDDEN(T, OnWillRenderObject, void (Behaviour::*)(Camera&)))
            m |= kHookWillRenderObject;
        return m;
    }
}
#undef DUSTBOWL_HOOK_OVERRIDDEN

template <class T>
constexpr int ExecutionOrderOf() {
    if constexpr (requires { T::executionOrder; })
        return T::executionOrder;
    else
        return 0;
}

}  // namespace detail
}  // namespace eng
