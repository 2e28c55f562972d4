#include "game/menu/MenuManager.h"

namespace game {

const MenuTrack* MenuManager::SelectedTrack() {
    if (trackIndex < 0 || trackIndex >= static_cast<int>(menuTracks.size())) return nullptr;
    return &menuTracks[static_cast<size_t>(trackIndex)];
}

void MenuManager::Awake() {}
void MenuManager::Start() {}
void MenuManager::Update() {}
void MenuManager::OnDestroy() {}
void MenuManager::VehicleSelect() {}
void MenuManager::TrackSelect() {}
void MenuManager::Customize() {}
void MenuManager::Settings() {}
void MenuManager::Customization() {}
void MenuManager::RoyalPass() {}
void MenuManager::Back() {}
void MenuManager::ButtonSFX() {}
void MenuManager::SetGraphicsQuality(int) {}
void MenuManager::ToggleTouchControl() {}
void MenuManager::ToggleTiltControl() {}
void MenuManager::CheckForUnlockedVehiclesAndTracks() {}
eng::GameObject* MenuManager::DefaultSelection() const {
    return nullptr;
}
void MenuManager::RotateVehicle() {}
void MenuManager::MoveStatBars() {}
void MenuManager::ShowVehicle(int, const eng::Quaternion&) {}
bool MenuManager::BackPressed() const {
    return false;
}

}  // namespace game
