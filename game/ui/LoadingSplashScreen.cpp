#include "game/ui/LoadingSplashScreen.h"

namespace game {

void LoadingSplashScreen::Start() {}
eng::Routine LoadingSplashScreen::Sequence() {
    co_return;
}

}  // namespace game
