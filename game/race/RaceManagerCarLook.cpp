#include "game/race/RaceManager.h"

namespace game {

void RaceManager::ConfigureCarManager(eng::GameObject& /*vehicle*/) {}

}  // namespace game
