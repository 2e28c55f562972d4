#include "game/menu/MenuManager.h"

namespace game {

void MenuManager::NextArrow() {}
void MenuManager::PreviousArrow() {}
void MenuManager::AdjustRaceType(int) {}
void MenuManager::AdjustLaps(int) {}
void MenuManager::AdjustAiCount(int) {}
void MenuManager::AdjustAiDifficulty(int) {}
void MenuManager::ChooseVehicle() {}
void MenuManager::Play() {}
void MenuManager::FreeMode() {}
void MenuManager::DerbyPlay() {}
void MenuManager::StartShownTrack() {}
void MenuManager::WriteRaceKeys(bool) {}
eng::Routine MenuManager::LoadSequence(std::string) {
    co_return;
}

}  // namespace game
