#include "game/race/RankManager.h"

namespace game {

void RankManager::Awake() {
    if (!instance) instance = this;
}
void RankManager::Start() {}
void RankManager::Update() {}
void RankManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}
void RankManager::RefreshRacerCount() {}
void RankManager::SetCarRank() {}
void RankManager::RankNow() {}

}  // namespace game
