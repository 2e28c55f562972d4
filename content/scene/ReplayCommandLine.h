#pragma once

namespace content {

// Watching and saving replays from the command line:
//   --replay FILE       watch a saved replay (its track and vehicles are loaded)
//   --save-replay FILE  save the race's replay once the player's recording has stopped
struct ReplayCommandLine {
    static void Register();
};

}  // namespace content
