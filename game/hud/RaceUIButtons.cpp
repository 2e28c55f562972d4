#include "game/hud/RaceUI.h"

namespace game {

void RaceUI::StartCountDown(float) {}
void RaceUI::PauseResume() {}
void RaceUI::Restart() {}
void RaceUI::Exit() {}
void RaceUI::NextStadium() {}
void RaceUI::GiveUp() {}
void RaceUI::Menu() {}
void RaceUI::PauseDerby() {}
void RaceUI::ResumeDerby() {}
void RaceUI::ReStartDerby() {}
void RaceUI::ScreenFadeOut(float) {}
void RaceUI::ScreenFadeIn(float, bool, const std::string&) {}
void RaceUI::LoadScene(const std::string&) {}
void RaceUI::PrepareToLeave() {}
bool RaceUI::BeginLeaving() { return false; }
void RaceUI::LoadWithLoadingScreen(const std::string&) {}
eng::Routine RaceUI::FadeOutSequence(float) { co_return; }
eng::Routine RaceUI::FadeInSequence(float, std::string) { co_return; }
eng::Routine RaceUI::LoadSequence(std::string) { co_return; }
eng::Routine RaceUI::ResetSequence() { co_return; }
eng::Routine RaceUI::LoadSceneSequence(std::string) { co_return; }

}  // namespace game
