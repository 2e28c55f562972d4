#pragma once
#include "content/tracks/TrackPlan.h"

namespace content {

class TrackInfo;

// Makes a built track a race: the route, grid and gate components on its furniture, the profile
// when none persists, the race manager with its loader, the standings and the race cameras.
struct RaceScene {
    static void Wire(TrackInfo& info, const TrackPlan& plan);
    // The race waits on the starting grid for the player's "START" (a window run); otherwise the
    // countdown starts by itself (headless runs, tests, the autopilot).
    static inline bool startingGrid = false;
};

}  // namespace content
