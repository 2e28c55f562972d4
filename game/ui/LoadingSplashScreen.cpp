#include "game/ui/LoadingSplashScreen.h"

#include "game/ui/LoadingScreen.h"

namespace game {

void LoadingSplashScreen::Start() {
    // The menu gets ready while the title card is up; nothing of it shows before the hand-over.
    LoadingScreen::Preload("Menu");
    StartRoutine(Sequence());
}

eng::Routine LoadingSplashScreen::Sequence() {
    co_await eng::WaitForSeconds{0.5f};
    // An open privacy question is answered first; the initializer moves on once it is.
    if (auto* p = privacyPanel.get(); p && p->activeInHierarchy()) co_return;
    LoadingScreen::LoadLevel("Menu");
}

}  // namespace game
