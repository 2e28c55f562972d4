#pragma once
#include <filesystem>

#include "game/replay/ReplayFile.h"

namespace content {

// Watching and saving replays from the command line:
//   --replay FILE       watch a saved replay (its track and vehicles are loaded)
//   --save-replay FILE  save the race's replay once the player's recording has stopped
// A replay that cannot be watched stops the run before anything opens: one line, exit status 2.
struct ReplayCommandLine {
    static void Register();
    // The replay to watch, read whole at start; null when none was asked for.
    static const game::ReplayData* Watched();
    // Where --save-replay puts the race's replay; empty when not asked for.
    static const std::filesystem::path& SaveTarget();
};

}  // namespace content
