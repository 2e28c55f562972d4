#pragma once
#include "engine/core/GameObject.h"
#include "game/race/RaceManager.h"

namespace content {

// The race scene's replay, ghost, viewer, drift scoring and their screens, added once the race
// manager is made (Screens last, after the HUD is built).
struct RaceWiring {
    static void Replay(eng::GameObject& holder, game::RaceManager& manager);
    static void Ghost(game::RaceManager& manager);
    static void Viewer(game::RaceManager& manager);
    static void Drift(game::RaceManager& manager);
    static void Screens();
};

}  // namespace content
