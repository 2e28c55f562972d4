#include "content/scene/RaceVehicleChoice.h"

#include "engine/core/GameObject.h"
#include "game/race/RaceManager.h"

namespace content {

void RaceVehicleChoice::Start() {
    game::RaceManager* manager = game::RaceManager::instance;
    if (manager && playerCar) manager->playerCar = playerCar;
}

}  // namespace content
