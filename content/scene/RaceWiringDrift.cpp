#include "content/scene/RaceWiring.h"

#include "game/hud/DriftPointController.h"
#include "game/race/RaceLinks.h"

namespace content {

void RaceWiring::Drift(game::RaceManager&) {
    // The race adds the scorer to the player's truck as it spawns it in a drift race.
    game::RaceLinks::addDriftPointController = [](eng::GameObject& car) {
        if (!car.GetComponent<game::DriftPointController>()) car.AddComponent<game::DriftPointController>();
    };
}

}  // namespace content
