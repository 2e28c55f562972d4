// The engine's timed work: routines (coroutines owned by behaviours) and invokes.
#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace eng {
namespace {
using detail::kTimeEpsilon;
}  // namespace

// The body runs at once up to its first wait, or to its end, before the handle is returned. With
// an inactive or destroyed owner it never runs.
RoutineHandle Engine::StartRoutine(Behaviour& owner, Routine routine) {
    if (owner.isDestroyed() || !owner.gameObject().activeInHierarchy()) {
        Log::Warning("Routine not started: '" + owner.gameObject().name() + "' is inactive or destroyed");
        return {};
    }
    Routine::Handle root = routine.Release();
    if (!root) return {};
    auto task = std::make_unique<detail::RoutineTask>();
    task->id = nextRoutineId_++;
    task->root = root;
    task->top = root;
    task->owner = &owner;
    root.promise().task = task.get();
    detail::RoutineTask& ref = *task;
    // Listed before it runs, because the body may start more routines and grow tasks_; ref
    // survives that, as the list holds pointers. A routine that ends here keeps its entry until
    // ResumeRoutines sweeps it.
    tasks_.push_back(std::move(task));
    ResumeTask(ref);
    return {ref.id};
}

void Engine::ResumeTask(detail::RoutineTask& task) {
    // While running is set, a stop request from the body only sets cancelled, since a coroutine
    // frame must not be destroyed while it executes. The frame goes below, once resume() has come
    // back.
    task.running = true;
    task.wait = detail::WaitKind::None;
    task.condition = nullptr;
    task.top.resume();
    task.running = false;
    if (task.cancelled || task.finished()) {
        if (task.root) task.root.destroy();
        task.root = {};
        task.top = {};
    }
}

void Engine::ResumeRoutines(detail::WaitKind phase) {
    const Time::State& t = Time::state_;
    // Counted up front: routines started during this pass have already run their first stretch and
    // wait for a later pass.
    const size_t n = tasks_.size();
    bool anyDone = false;
    for (size_t i = 0; i < n; ++i) {
        detail::RoutineTask& task = *tasks_[i];
        if (!task.root || task.running) {
            anyDone |= !task.root;
            continue;
        }
        bool ready = false;
        switch (task.wait) {
            case detail::WaitKind::FixedStep: ready = phase == detail::WaitKind::FixedStep; break;
            case detail::WaitKind::EndOfFrame:
                ready = phase == detail::WaitKind::EndOfFrame && t.frameCount >= task.readyFrame;
                break;
            case detail::WaitKind::NextFrame:
                ready = phase == detail::WaitKind::NextFrame && t.frameCount >= task.readyFrame;
                break;
            // The epsilon absorbs rounding: 0.1 added ten times gives 0.9999999999999999, and a
            // wait until 1.0 would otherwise slip a frame.
            case detail::WaitKind::Scaled:
                ready = phase == detail::WaitKind::NextFrame && t.frameCount >= task.readyFrame &&
                        t.time + kTimeEpsilon >= task.until;
                break;
            case detail::WaitKind::Realtime:
                ready = phase == detail::WaitKind::NextFrame && t.frameCount >= task.readyFrame &&
                        t.realtime + kTimeEpsilon >= task.until;
                break;
            case detail::WaitKind::Until:
                ready = phase == detail::WaitKind::NextFrame && t.frameCount >= task.readyFrame &&
                        (!task.condition || task.condition());
                break;
            case detail::WaitKind::None: break;
        }
        // The root is tested again because the condition called above may itself have stopped this
        // routine.
        if (!ready || !task.root) continue;
        ResumeTask(task);
        anyDone |= !task.root;
    }
    if (anyDone) std::erase_if(tasks_, [](const auto& task) { return !task->root && !task->running; });
}

void Engine::StopRoutine(Behaviour& owner, RoutineHandle handle) {
    for (auto& task : tasks_) {
        if (task->id != handle.id || task->owner != &owner || !task->root) continue;
        if (task->running) {
            task->cancelled = true;
        } else {
            // A suspended routine dies at once, its locals with it. The empty entry stays, as
            // ResumeRoutines may be walking the list by index.
            task->root.destroy();
            task->root = {};
        }
    }
}

void Engine::StopAllRoutines(const Behaviour& owner) {
    for (auto& task : tasks_) {
        if (task->owner != &owner || !task->root) continue;
        if (task->running) {
            task->cancelled = true;
        } else {
            task->root.destroy();
            task->root = {};
        }
    }
}

// Neither call shrinks a list, so this can run in the middle of ResumeRoutines or RunInvokes.
void Engine::KillOwnedBy(const Behaviour& owner) {
    StopAllRoutines(owner);
    CancelInvokes(owner, nullptr);
}

// A negative rate means a single call, zero or more a repeating one. A negative delay counts as
// zero.
void Engine::AddInvoke(Behaviour& owner, Behaviour::MethodKey key, bool keyed, std::function<void()> fn,
                       float delay, float rate) {
    if (owner.isDestroyed() || !fn) return;
    invokes_.push_back({&owner, owner.GetInstanceID(), key, keyed, std::move(fn),
                        Time::state_.time + std::max(0.0f, delay), rate, 0, false});
}

// A null key cancels everything the owner has; with a key, unkeyed invokes stay. Entries are only
// marked here, and RunInvokes erases them.
void Engine::CancelInvokes(const Behaviour& owner, const Behaviour::MethodKey* key) {
    for (Invocation& inv : invokes_)
        if (inv.owner == &owner && (!key || (inv.keyed && inv.key == *key))) inv.cancelled = true;
}

bool Engine::IsInvoking(const Behaviour& owner, const Behaviour::MethodKey* key) const {
    // A single call is marked cancelled before it runs, so inside its own function it no longer
    // counts, while a repeating one does.
    for (const Invocation& inv : invokes_)
        if (!inv.cancelled && inv.owner == &owner && (!key || (inv.keyed && inv.key == *key))) return true;
    return false;
}

void Engine::RunInvokes() {
    const Time::State& t = Time::state_;
    const size_t n = invokes_.size();
    bool anyCancelled = false;
    for (size_t i = 0; i < n; ++i) {
        if (invokes_[i].cancelled || invokes_[i].owner->isDestroyed()) {
            invokes_[i].cancelled = true;
            anyCancelled = true;
            continue;
        }
        Invocation& inv = invokes_[i];
        // The frame check holds an entry to one call per frame, even at rate 0, where due never
        // moves.
        if (t.time + kTimeEpsilon < inv.due || inv.lastFrame == t.frameCount) continue;
        inv.lastFrame = t.frameCount;
        const bool repeating = inv.rate >= 0.0;
        // Counting on from the old due keeps lateness from adding up: due 1.0 with rate 0.5 at
        // time 1.7 runs once and becomes 1.5, so it runs again next frame and becomes 2.0.
        if (repeating)
            inv.due += inv.rate;
        else
            inv.cancelled = true;
        // The call may add invokes (reallocating the list), so the function runs from a local and a
        // repeating one is put back by index afterwards.
        std::function<void()> fn = std::move(inv.fn);
        fn();
        if (repeating) invokes_[i].fn = std::move(fn);
        anyCancelled |= !repeating;
    }
    if (anyCancelled) std::erase_if(invokes_, [](const Invocation& i) { return i.cancelled; });
}

}  // namespace eng
