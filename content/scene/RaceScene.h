#pragma once
#include "content/tracks/TrackPlan.h"

namespace content {

class TrackInfo;

// Makes a built track a race: the route, grid and gate components on its furniture, the profile
// when none persists, the race manager with its loader, the standings and the race cameras.
struct RaceScene {
    static void Wire(TrackInfo& info, const TrackPlan& plan);
};

}  // namespace content
