#pragma once

namespace eng {

// Tyre force against slip, as a fraction of the wheel's load: a rise from (0, 0) to the extremum
// (zero slope there), a fall or rise to the asymptote (zero slope again), flat beyond it. Slip is
// the slip ratio for the forward curve and the slip angle (radians) for the sideways curve.
struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;

    // Force fraction at |slip| (before stiffness).
    float Evaluate(float slip) const;
    // Largest value the curve reaches (before stiffness).
    float peak() const { return extremumValue > asymptoteValue ? extremumValue : asymptoteValue; }
    // Slope at zero slip (before stiffness).
    float initialSlope() const;
};

}  // namespace eng
