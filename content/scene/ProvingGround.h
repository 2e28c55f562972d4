#pragma once
#include "content/scene/ProvingGroundPlan.h"

namespace content {

class ProvingGroundInfo;

// Builds the Proving Ground into the scene being loaded: the land and loop road, the strip, the
// yard and its test pieces with their colliders on "Ground", the sun and sky, and points on every
// piece (a ProvingGroundInfo on the "ProvingGround" root). With a player, the profile's selected
// truck stands at the spawn point with a camera behind it, keys 1 to 6 swap trucks and H swaps
// between a truck and its hinge-joint version; with the autopilot it takes itself on a tour.
struct ProvingGround {
    struct Options {
        bool player = true;
        bool autopilot = false;  // the player's truck drives itself round the sights
        bool hinge = false;      // the player starts in the hinge bay in a hinge-joint truck
    };
    static ProvingGroundInfo* Build(const ProvingGroundPlan& plan, Options options);
    // Registers "Proving Ground" with the scene manager.
    static void Register();
};

}  // namespace content
