/*
 * Two placement tests for scattered round props: one against circles already placed, one against
 * the terrain beneath.
 */
#include "content/kit/Footprints.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace content {

bool Footprints::Clear(const std::vector<Footprint>& placed, eng::Vector3 p, float r) {
    for (const Footprint& o : placed) {
        float dx = o.position.x - p.x, dz = o.position.z - p.z;
        // Compares squared lengths, so no root is needed; circles that just touch still count as
        // clear.
        if (dx * dx + dz * dz < (o.radius + r) * (o.radius + r)) return false;
    }
    return true;
}

float Footprints::GroundUnder(const TerrainData& t, eng::Vector3 p, float r) {
    float g = t.HeightAt(p.x, p.z);
    // Samples six rim points 60 degrees apart besides the centre.
    for (int k = 0; k < 6; ++k) {
        float a = static_cast<float>(k) * eng::Mathf::PI / 3.0f;
        g = std::min(g, t.HeightAt(p.x + std::cos(a) * r, p.z + std::sin(a) * r));
    }
    return g;
}

}  // namespace content
