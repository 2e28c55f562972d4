#include "game/hud/RaceUI.h"

namespace game {

void RaceUI::Awake() {}
void RaceUI::Start() {}
void RaceUI::Update() {}
void RaceUI::OnDestroy() {}
void RaceUI::ClearTexts() {}
void RaceUI::LayoutForRaceType() {}
bool RaceUI::FindPlayer() { return false; }

}  // namespace game
