#pragma once
#include "engine/core/Behaviour.h"

namespace game {

// Reads the race choices the menus stored (vehicle, name, laps, opponents, difficulty, race type)
// into the scene's race manager. Only keys that exist change anything; the manager clamps later.
class DataLoader : public eng::Behaviour {
public:
    void LoadRacePreferences();
};

}  // namespace game
