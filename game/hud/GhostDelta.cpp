#include "game/hud/GhostDelta.h"

#include "game/replay/GhostVehicle.h"

namespace game {

void GhostDelta::Update() {}

std::string GhostDelta::DeltaText(float) { return ""; }

}  // namespace game
