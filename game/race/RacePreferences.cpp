#include "game/race/RacePreferences.h"

namespace game {

void RacePreferences::WriteRaceStart(std::optional<RaceManager::RaceType> /*raceType*/,
                                     std::optional<int> /*laps*/, std::optional<int> /*opponents*/) {}

}  // namespace game
