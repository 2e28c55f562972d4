#pragma once
#include <vector>

#include "content/kit/TerrainData.h"
#include "engine/math/Vector3.h"

namespace content {

// Round footprints of scattered props, so no two overlap and none floats on a slope.
struct Footprint {
    eng::Vector3 position;
    float radius;
};

struct Footprints {
    // True when a footprint of radius r at p overlaps none placed so far (on the ground plane).
    static bool Clear(const std::vector<Footprint>& placed, eng::Vector3 p, float r);
    // The lowest ground under a footprint of radius r round p.
    static float GroundUnder(const TerrainData& t, eng::Vector3 p, float r);
};

}  // namespace content
