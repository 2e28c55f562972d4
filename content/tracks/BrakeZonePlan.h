#pragma once
#include <vector>

#include "content/tracks/TrackLayout.h"

namespace content {

// Where the computer racers must be slower than flat out, and how slow: the speed each bend allows
// for the sideways grip of a truck, carried back along the road as far as braking to it takes, and
// never above the ceiling. The road is cut into short boxes across it; each box where that speed is
// below the cut-off becomes a brake zone with the lowest speed inside it.
struct BrakeZonePlan {
    float sidewaysGrip = 6.0f;  // m/s^2 a truck holds in a bend
    float braking = 5.0f;       // m/s^2 it slows at before one
    // km/h: a pack of monster trucks much faster than this crashes into itself, so with the
    // default cut-off the whole lap is zoned and the ceiling is the opponents' speed on the straights.
    float ceiling = 100.0f;
    float cutOff = 125.0f;    // km/h: faster stretches need no zone
    float minSpeed = 35.0f;   // km/h: no zone asks for less
    float boxLength = 12.5f;  // m along the road

    std::vector<TrackVolume> Build(const TrackLayout& layout) const;
    // The speed in km/h the plan allows at every road sample, in lap order.
    std::vector<float> SpeedProfile(const TrackLayout& layout) const;
};

}  // namespace content
