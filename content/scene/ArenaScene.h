#pragma once
#include "content/arenas/ArenaPlan.h"

namespace content {

class TrackInfo;

// Builds a derby arena or the free-drive arena into the scene being loaded: the bowl and its wall
// on "Ground", ramps and the mound, hazards (fire pits are triggers, spike strips and barrels are
// solid), the truck slots under "SpawnPoints", the pick-up points "0", "1", ... under "Spawner",
// for free drive the respawn point "01" and the gate course "TrackManager" (each gate with its
// "NeonPipes", "Detector", "lights" and "sound"), the sun and a main camera over the bowl.
struct ArenaScene {
    // withCamera adds a "Main Camera" over the bowl (a derby brings its own cameras).
    static TrackInfo* Build(const ArenaPlan& plan, bool withCamera = true);
    // Registers "Durby Mode0" ... "Durby Mode6" and "Free Mode".
    static void RegisterAll();
};

}  // namespace content
