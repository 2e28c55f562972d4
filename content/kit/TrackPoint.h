#pragma once
#include <string>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace content {

// A named point with a facing, placed along a track or round an arena.
struct TrackPoint {
    std::string name;
    eng::Vector3 position;
    eng::Quaternion rotation;
    float distance = 0.0f;  // along the lap
    eng::Vector3 lookAt;    // what a camera point aims at
};

}  // namespace content
