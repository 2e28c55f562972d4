#pragma once
#include <vector>

#include "content/tracks/TrackPlan.h"

namespace eng {
class Transform;
}

namespace content {

class TrackLayout;

// Lays the plan's puddles on the road: each a ragged flat patch a few centimetres above the
// surface that reflects whatever stands or drives beside it.
struct TrackPuddles {
    static void Build(const TrackLayout& layout, const std::vector<PuddlePlan>& puddles,
                      eng::Transform* parent);
};

}  // namespace content
