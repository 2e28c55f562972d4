#include "game/hud/RaceUI.h"

namespace game {

void RaceUI::SetCountDownText(const std::string&) {}
void RaceUI::RaceInfo(const std::string&, float, eng::Color) {}
void RaceUI::ShowRaceInfo(const std::string&, float, eng::Color) {}
void RaceUI::ShowDriftRaceInfo(const std::string&, eng::Color) {}
void RaceUI::DisableRacePanelChildren() {}
void RaceUI::SetFinishedText(const std::string&) {}
eng::Routine RaceUI::RaceInfoSequence(std::string, float, eng::Color) { co_return; }
eng::Routine RaceUI::DriftInfoSequence(std::string, eng::Color) { co_return; }

}  // namespace game
