#pragma once

namespace game {

// A car drive's engine: a torque curve that rises from idle to its peak and falls towards the rev
// limiter, which cuts the drive; with the throttle shut it drags against the wheels instead.
struct DriveEngine {
    float maxEngineTorque = 300.0f;      // N m, at peakTorqueRpm
    float idleRpm = 1000.0f;
    float peakTorqueRpm = 5400.0f;
    float maxEngineRpm = 8500.0f;        // the rev limiter
    float idleTorqueFraction = 0.55f;    // of the peak, at idle
    float limiterTorqueFraction = 0.85f;  // of the peak, just below the limiter
    float engineBrakeTorque = 45.0f;     // N m of drag at the limiter, throttle shut

    // Share of the peak torque the engine makes at rpm with the throttle open (0 past the limiter).
    float TorqueCurve(float rpm) const;
    // Torque at the crank for a throttle in 0..1: the curve times the throttle, less the drag of the
    // closed part of the throttle.
    float Torque(float rpm, float throttle) const;
};

}  // namespace game
