#include "game/race/gameTimer.h"

namespace game {

void gameTimer::Awake() {}

void gameTimer::Start() {}

void gameTimer::Update() {}

void gameTimer::OnDestroy() {}

std::string gameTimer::ClockText(float) { return ""; }

eng::Routine gameTimer::FindPlayer() { co_return; }

}  // namespace game
