#pragma once
#include <string_view>
#include <vector>

#include "content/tracks/TrackPlan.h"

namespace content {

// The game's ten race tracks, "Track # 1" to "Track # 10".
struct TrackPlans {
    static std::vector<TrackPlan> All();
    // The plan with that scene name, or an empty plan (no control points) when there is none.
    static TrackPlan Named(std::string_view sceneName);
};

}  // namespace content
