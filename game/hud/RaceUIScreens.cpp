#include "game/hud/RaceUI.h"

namespace game {

void RaceUI::UpdateUIPanels() {}
void RaceUI::SetRewardText(const std::string&, const std::string&, const std::string&) {}
void RaceUI::SetFailRace(const std::string&, const std::string&) {}
void RaceUI::UpdateResults() {}
void RaceUI::UpdateDriftResults() {}
void RaceUI::UpdateReplay() {}

}  // namespace game
