/*
 * Passes a behaviour's routines and timed calls on to the current engine, which finds them again
 * by owner and, for member functions, by method key. The enabled flag lives here, and a change is
 * reported so that the engine can run OnEnable or OnDisable.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace eng {

// started_ and startQueued_ are not copied, so a clone gets a Start of its own.
Behaviour::Behaviour(const Behaviour& other) : Component(other), enabled_(other.enabled_) {}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // With no engine running, just the flag changes.
    if (Engine* engine = Engine::currentOrNull(); engine && !isDestroyed()) engine->OnBehaviourEnabledChanged(*this);
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && !isDestroyed() && gameObject().activeInHierarchy();
}

RoutineHandle Behaviour::StartRoutine(Routine routine) { return Engine::current().StartRoutine(*this, std::move(routine)); }
void Behaviour::StopRoutine(RoutineHandle handle) { Engine::current().StopRoutine(*this, handle); }
void Behaviour::StopAllRoutines() { Engine::current().StopAllRoutines(*this); }

void Behaviour::Invoke(std::function<void()> fn, float delay) {
    Engine::current().AddInvoke(*this, {}, false, std::move(fn), delay, -1.0f);
}
void Behaviour::InvokeRepeating(std::function<void()> fn, float delay, float rate) {
    // Single calls pass a rate of -1, so a negative repeating rate is raised to 0 to stay distinct
    // from them.
    Engine::current().AddInvoke(*this, {}, false, std::move(fn), delay, rate < 0.0f ? 0.0f : rate);
}
void Behaviour::InvokeKeyed(MethodKey key, std::function<void()> fn, float delay, float rate) {
    Engine::current().AddInvoke(*this, key, true, std::move(fn), delay, rate);
}
void Behaviour::CancelInvokeKeyed(MethodKey key) { Engine::current().CancelInvokes(*this, &key); }
bool Behaviour::IsInvokingKeyed(MethodKey key) const { return Engine::current().IsInvoking(*this, &key); }
void Behaviour::CancelInvoke() { Engine::current().CancelInvokes(*this, nullptr); }
bool Behaviour::IsInvoking() const { return Engine::current().IsInvoking(*this, nullptr); }

}  // namespace eng
