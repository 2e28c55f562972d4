#include "game/race/RaceManager.h"

namespace game {

eng::Routine RaceManager::WheelsOff() {
    co_return;
}

}  // namespace game
