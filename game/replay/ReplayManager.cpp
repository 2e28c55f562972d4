#include "game/replay/ReplayManager.h"

namespace game {

void ReplayManager::Awake() {}

void ReplayManager::FixedUpdate() {}

void ReplayManager::OnDestroy() {}

void ReplayManager::GetRacersAndStartRecording(const std::vector<Statistics*>&) {}

void ReplayManager::StopRecording() {}

void ReplayManager::StartPlayback() {}

std::vector<eng::GameObject*> ReplayManager::RecordedRacers() const { return {}; }

int ReplayManager::GetTotalFrames() const { return 0; }

void ReplayManager::ViewReplay() {}

void ReplayManager::ExitReplay() {}

void ReplayManager::ResetRaceValues() {}

ReplayData ReplayManager::Snapshot() const { return {}; }

bool ReplayManager::LoadRecording(const ReplayData&) { return false; }

void ReplayManager::Record() {}

void ReplayManager::FreezeRacers() {}

}  // namespace game
