#pragma once
#include "content/tracks/TrackPlan.h"

namespace eng {
class GameObject;
}

namespace content {

class TrackInfo;

// Builds a race track into the scene being loaded: the land, road, walls, props and gates with
// their colliders on "Ground", the race furniture (route, grid, finish line, checkpoints, zones,
// camera points) as plain objects, the sun and sky, and a main camera on the starting-grid view.
// Returns the TrackInfo on the "Track" root, or null (logged) for a plan with no centreline.
struct TrackScene {
    // withCamera adds a "Main Camera" on the starting-grid view (the race brings its own cameras).
    static TrackInfo* Build(const TrackPlan& plan, bool withCamera = true);
    // Works out the plan's geometry ahead of its build (a load step); the next Build of that
    // scene takes it instead of computing it again.
    static void Prepare(const TrackPlan& plan);
    // Registers "Track # 1" ... "Track # 10" with the scene manager.
    static void RegisterAll();
};

}  // namespace content
