/*
 * Runs nested coroutines as one stack tracked by a RoutineTask. Awaiting a child links it to its
 * parent, makes it the task's top and jumps into it; when it finishes, control goes back to the
 * parent. The timed waits resume nothing themselves: they only write into the task what its
 * innermost frame waits for.
 */
#include "engine/core/Routine.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace eng {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) noexcept {
    // Once the task has failed the parent is not resumed, so an exception in a nested routine ends
    // the whole stack.
    promise_type& p = finished.promise();
    if (p.parent && p.task && !p.task->failed) {
        p.task->top = p.parent;
        return p.parent;
    }
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() noexcept {
    // Must be set here, before final suspension, where FinalAwaiter reads it.
    if (task) task->failed = true;
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("A routine stopped on an exception: ") + e.what());
    } catch (...) {
        Log::Error("A routine stopped on an unknown exception");
    }
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        // Without this both objects would destroy the same frame.
        other.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    promise_type& child = handle_.promise();
    child.parent = parent;
    child.task = parent.promise().task;
    if (child.task) child.task->top = handle_;
    // The child was created suspended; returning its handle starts it at once.
    return handle_;
}

namespace {
detail::RoutineTask* TaskOf(Routine::Handle h) { return h.promise().task; }
}  // namespace

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
    if (auto* t = TaskOf(h)) {
        t->wait = detail::WaitKind::Scaled;
        // At time 10 a wait of 2 gives 12. Even a wait of 0 has a readyFrame in the next frame.
        t->until = Time::timeAsDouble() + seconds;
        t->readyFrame = Time::frameCount() + 1;
    }
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const noexcept {
    if (auto* t = TaskOf(h)) {
        t->wait = detail::WaitKind::Realtime;
        t->until = Time::realtimeAsDouble() + seconds;
        t->readyFrame = Time::frameCount() + 1;
    }
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    if (auto* t = TaskOf(h)) {
        t->wait = detail::WaitKind::NextFrame;
        t->readyFrame = Time::frameCount() + 1;
    }
}

void EndOfFrame::await_suspend(Routine::Handle h) const noexcept {
    if (auto* t = TaskOf(h)) {
        t->wait = detail::WaitKind::EndOfFrame;
        // The current frame, unlike the waits above, as this one may end within it.
        t->readyFrame = Time::frameCount();
    }
}

void NextFixedStep::await_suspend(Routine::Handle h) const noexcept {
    if (auto* t = TaskOf(h)) t->wait = detail::WaitKind::FixedStep;
}

void WaitUntil::await_suspend(Routine::Handle h) {
    if (auto* t = TaskOf(h)) {
        t->wait = detail::WaitKind::Until;
        t->condition = std::move(condition);
        t->readyFrame = Time::frameCount() + 1;
    }
}

}  // namespace eng
