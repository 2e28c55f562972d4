/*
 * Turns engine speed and throttle into crank torque: Torque scales the full-throttle curve by the
 * throttle and takes off drag for the closed share.
 */
#include "game/vehicles/DriveEngine.h"

#include <algorithm>

namespace game {

namespace {
// Smooth rise and fall between two points, flat at both ends.
float Ease(float from, float to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return from + (to - from) * t * t * (3.0f - 2.0f * t);
}
}  // namespace

float DriveEngine::TorqueCurve(float rpm) const {
    if (rpm >= maxEngineRpm) return 0.0f;
    if (rpm <= peakTorqueRpm) {
        const float span = std::max(peakTorqueRpm - idleRpm, 1.0f);
        return Ease(idleTorqueFraction, 1.0f, (rpm - idleRpm) / span);
    }
    const float span = std::max(maxEngineRpm - peakTorqueRpm, 1.0f);
    return Ease(1.0f, limiterTorqueFraction, (rpm - peakTorqueRpm) / span);
}

float DriveEngine::Torque(float rpm, float throttle) const {
    throttle = std::clamp(throttle, 0.0f, 1.0f);
    const float drag = engineBrakeTorque * std::clamp(rpm / std::max(maxEngineRpm, 1.0f), 0.0f, 1.0f);
    // With the defaults, half throttle at 5400 rpm gives 0.5 * 300 * 1 - 0.5 * 45 * 0.635, about
    // 136 N m.
    return throttle * maxEngineTorque * TorqueCurve(rpm) - (1.0f - throttle) * drag;
}

}  // namespace game
