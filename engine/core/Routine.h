#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <type_traits>

namespace eng {

class Behaviour;

namespace detail {
struct RoutineTask;
}

// Identifies a started routine so it can be stopped; stale handles are ignored.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

// A timed sequence: a member function returning Routine, written with co_await on the waits below,
// and started with Behaviour::StartRoutine. Awaiting another Routine runs it to its end first.
// Lambdas must not be routines: their captures die before the routine resumes.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle finished) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        std::coroutine_handle<promise_type> parent;  // the routine awaiting this one, if nested
        detail::RoutineTask* task = nullptr;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept;
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Nested: `co_await Other();` inside a routine.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

// Waits in scaled game time: frozen while the time scale is 0.
struct WaitForSeconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Waits in real time, also while the game is paused.
struct WaitForSecondsRealtime {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes in the next frame, after the Updates.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes after this frame has been drawn.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes in the next physics step, after the FixedUpdates and before the step itself.
struct NextFixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Checks the condition once a frame after the Updates and resumes when it holds.
struct WaitUntil {
    // g++ 12 destroys the captures of a lambda written inside a co_await expression twice, so the
    // condition may only capture what needs no destructor (this, pointers, numbers).
    template <class F>
    explicit WaitUntil(F&& f) : condition(std::forward<F>(f)) {
        static_assert(std::is_trivially_destructible_v<std::decay_t<F>>,
                      "WaitUntil conditions capture only this, pointers or plain values");
    }
    std::function<bool()> condition;
    bool await_ready() const { return condition && condition(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

namespace detail {

enum class WaitKind : uint8_t { None, Scaled, Realtime, NextFrame, EndOfFrame, FixedStep, Until };

// One started routine: the stack of nested frames and what its innermost frame waits for.
struct RoutineTask {
    uint64_t id = 0;
    Routine::Handle root;
    Routine::Handle top;
    Behaviour* owner = nullptr;
    WaitKind wait = WaitKind::None;
    double until = 0.0;
    uint64_t readyFrame = 0;
    std::function<bool()> condition;
    bool running = false;
    bool cancelled = false;
    bool failed = false;
    bool finished() const { return failed || !root || root.done(); }
};

}  // namespace detail
}  // namespace eng
