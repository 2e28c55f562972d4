/*
 * Serves clock values from one shared state, switching to the physics clock during a fixed step.
 */
#include "engine/core/Time.h"

#include <cmath>

#include "engine/core/Log.h"

namespace eng {

float Time::deltaTime() {
    return static_cast<float>(state_.inFixedStep ? state_.fixedDelta : state_.delta);
}

float Time::time() { return static_cast<float>(state_.inFixedStep ? state_.fixedTime : state_.time); }

// Stays on the frame clock even inside a fixed step, unlike time().
double Time::timeAsDouble() { return state_.time; }

void Time::SetTimeScale(float scale) {
    if (!std::isfinite(scale) || scale < 0.0f) {
        Log::Warning("Time scale must be a finite value of 0 or more; kept " + std::to_string(state_.timeScale));
        return;
    }
    state_.timeScale = scale;
}

}  // namespace eng
