/*
 * Replaces the race manager's player car with the chosen template at Start, or changes nothing
 * when either one is missing.
 */
#include "content/scene/RaceVehicleChoice.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/race/RaceManager.h"

namespace content {

void RaceVehicleChoice::Start() {
    game::RaceManager* manager = game::RaceManager::instance;
    if (!manager || !playerCar) return;
    manager->playerCar = playerCar;
    eng::Log::Info("Player vehicle : " + playerCar->name());
}

}  // namespace content
