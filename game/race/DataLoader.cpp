#include "game/race/DataLoader.h"

namespace game {

void DataLoader::LoadRacePreferences() {}

}  // namespace game
