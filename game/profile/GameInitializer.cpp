#include "game/profile/GameInitializer.h"

#include "engine/core/GameObject.h"
#include "engine/store/PreferenceStore.h"
#include "game/ui/LoadingScreen.h"

using eng::PreferenceStore;

namespace game {

void GameInitializer::Start() {
    if (!PreferenceStore::HasKey("PrivacyPolicySet")) {
        if (auto* p = panel.get()) p->SetActive(true);
        return;
    }
    if (auto* p = panel.get()) p->SetActive(false);
    StartRoutine(load());
}

void GameInitializer::Accept() {
    Answer();
}

void GameInitializer::Decline() {
    Answer();
}

void GameInitializer::Answer() {
    // Only a missing balance is created: a profile that lost just the privacy flag keeps its coins.
    if (!PreferenceStore::HasKey("Currency")) PreferenceStore::SetInt("Currency", 0);
    PreferenceStore::SetInt("PrivacyPolicySet", 1);
    StartRoutine(load());
}

eng::Routine GameInitializer::load() {
    co_await eng::WaitForSeconds{0.5f};
    LoadingScreen::LoadLevel("Main Menu");
}

}  // namespace game
