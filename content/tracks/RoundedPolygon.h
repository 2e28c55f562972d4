#pragma once
#include <vector>

#include "engine/math/Vector3.h"

namespace content {

// A track centreline drawn as a polygon whose corners are rounded off with arcs: closed by
// construction and easy to lay out on squared paper. Each corner has a height (the road's
// elevation through its arc) and a radius; a radius of 0 passes straight through and only sets a
// height (a crest or a bridge). Heights ease between corners. The lap starts half-way along the
// straight from the last corner to the first.
class RoundedPolygon {
public:
    struct Corner {
        eng::Vector3 point;   // x, height, z
        float radius = 0.0f;
    };

    RoundedPolygon& Add(float x, float z, float height, float radius);
    const std::vector<Corner>& corners() const { return corners_; }

    // Control points for a ClosedSpline, about `spacing` apart on straights.
    std::vector<eng::Vector3> ControlPoints(float spacing = 30.0f) const;
    // The shortest straight left between two arcs; negative when two arcs overlap (the corner
    // radii are too big for the polygon).
    float shortestStraight() const;

private:
    struct Fillet {
        eng::Vector3 in, out;   // tangent points where the arc starts and ends
        eng::Vector3 centre;
        float radius = 0.0f;
        float turn = 0.0f;      // signed, radians, positive to the right
        float height = 0.0f;
    };
    std::vector<Fillet> Fillets() const;

    std::vector<Corner> corners_;
};

}  // namespace content
