#pragma once

namespace content {

// The Proving Ground's own command-line switches:
//   --autopilot    the player's truck drives itself round the sights (window or headless)
// Each needs the Proving Ground (the scene the game opens first, or named with --scene).
struct ProvingGroundFlags {
    static void Register();
};

}  // namespace content
