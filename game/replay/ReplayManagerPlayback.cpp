#include "game/replay/ReplayManager.h"

namespace game {

void ReplayManager::Update() {}

void ReplayManager::PauseReplay() {}

void ReplayManager::AdjustPlaybackSpeed(int) {}

void ReplayManager::RestartReplay() {}

void ReplayManager::Seek(int) {}

void ReplayManager::StepFrames(int) {}

void ReplayManager::SetRate(float) {}

void ReplayManager::PlayBack() {}

void ReplayManager::ApplyFrame(int, bool) {}

void ReplayManager::ApplyCursor() {}

}  // namespace game
