#pragma once

namespace content {

// The Proving Ground's own command-line switches:
//   --autopilot    the player's truck drives itself round the sights (window or headless); on a
//                  race track the whole race runs itself instead (see RaceAutopilot)
//   --drive-test   headless: the scripted test drive of every truck, its figures in the report's
//                  "driveTest" section; the run ends when the last truck is done
// Each needs the Proving Ground (the scene the game opens first, or named with --scene).
struct ProvingGroundFlags {
    static void Register();
};

}  // namespace content
