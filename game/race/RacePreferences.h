#pragma once
#include <optional>

#include "game/race/RaceManager.h"

namespace game {

// Names of the stored race choices; values are stored as the menus write them.
struct RacePreferences {
    static constexpr const char* PlayerVehicle = "PlayerVehicle";
    static constexpr const char* PlayerName = "PlayerName";
    static constexpr const char* Laps = "Laps";
    static constexpr const char* Opponents = "Opponents";
    static constexpr const char* AiDifficulty = "AiDifficulty";
    static constexpr const char* RaceType = "RaceType";
    static constexpr const char* Mode = "Mode";
    static constexpr const char* LevelInt = "LevelInt";
    static constexpr const char* PlayerDefaultMaterial = "PlayerDefaultMaterial";
    static constexpr const char* PlayerDefaultRimMaterial = "PlayerDefaultRimMaterial";

    // Writes what the command line chose, as the menu does before loading a track: "Mode" is "Race",
    // "PlayerVehicle" the selected truck's name, and only the given race settings.
    static void WriteRaceStart(std::optional<RaceManager::RaceType> raceType, std::optional<int> laps,
                               std::optional<int> opponents);
};

}  // namespace game
