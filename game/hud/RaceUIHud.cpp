#include "game/hud/RaceUI.h"

namespace game {

void RaceUI::UpdateRaceTypeTexts() {}
void RaceUI::UpdateStateTexts() {}
void RaceUI::UpdateVehicleReadouts() {}
void RaceUI::RefreshInRaceStandings() {}

}  // namespace game
