/*
 * Gives a tyre's force from the magnitude of its slip by two joined cubics, with the extremum slip
 * floored at 1e-6 so neither division meets zero.
 */
#include "engine/physics/WheelFrictionCurve.h"

#include <cmath>

namespace eng {

float WheelFrictionCurve::Evaluate(float slip) const {
    const float u = std::fabs(slip);
    if (!std::isfinite(u)) return 0.0f;
    const float xe = extremumSlip > 1e-6f ? extremumSlip : 1e-6f;
    if (u < xe) {
        const float a = u / xe;
        // Slope is 1 at a = 0 and 0 at a = 1; halfway, a = 0.5 gives 0.625.
        return extremumValue * (-a * a * a + a * a + a);
    }
    if (u < asymptoteSlip && asymptoteSlip > xe) {
        const float a = (u - xe) / (asymptoteSlip - xe);
        return extremumValue + (asymptoteValue - extremumValue) * (3.0f * a * a - 2.0f * a * a * a);
    }
    return asymptoteValue;
}

float WheelFrictionCurve::initialSlope() const {
    const float xe = extremumSlip > 1e-6f ? extremumSlip : 1e-6f;
    return extremumValue / xe;
}

}  // namespace eng
