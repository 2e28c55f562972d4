#include "game/race/TrackManager.h"

namespace game {

void TrackManager::Awake() {}

void TrackManager::Start() {}

void TrackManager::PassedThroughThisPoint(eng::GameObject&) {}

void TrackManager::ActivateWaypoint(int) {}

void TrackManager::SetGate(eng::GameObject&, bool, eng::Color) {}

eng::Routine TrackManager::LapTimer() { co_return; }

}  // namespace game
