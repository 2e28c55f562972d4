#pragma once
#include <cstdint>

namespace eng {

namespace detail {
// Time comparisons allow this much so that sums of frame times land on the moments they add up to.
inline constexpr double kTimeEpsilon = 1e-7;

struct TimeState {
    double delta = 0.0;
    double unscaledDelta = 0.0;
    double fixedDelta = 0.02;
    double maxDelta = 1.0 / 3.0;
    double time = 0.0;
    double fixedTime = 0.0;
    double unscaledTime = 0.0;
    double realtime = 0.0;
    float timeScale = 1.0f;
    uint64_t frameCount = 0;
    bool inFixedStep = false;
};
}  // namespace detail

// Game time, read anywhere. Scaled values stop while timeScale is 0; inside FixedUpdate deltaTime
// is the fixed step and time the physics clock.
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime() { return static_cast<float>(state_.unscaledDelta); }
    static float fixedDeltaTime() { return static_cast<float>(state_.fixedDelta); }
    static float time();
    static double timeAsDouble();
    static float fixedTime() { return static_cast<float>(state_.fixedTime); }
    static float unscaledTime() { return static_cast<float>(state_.unscaledTime); }
    static float realtimeSinceStartup() { return static_cast<float>(state_.realtime); }
    static double realtimeAsDouble() { return state_.realtime; }
    static float timeScale() { return state_.timeScale; }
    static void SetTimeScale(float scale);
    static uint64_t frameCount() { return state_.frameCount; }
    static bool inFixedTimeStep() { return state_.inFixedStep; }
    static float maximumDeltaTime() { return static_cast<float>(state_.maxDelta); }

private:
    friend class Engine;
    using State = detail::TimeState;
    static inline State state_{};
};

}  // namespace eng
