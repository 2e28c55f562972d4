#include "game/ui/LoadingScreen.h"

namespace game {

bool LoadingScreen::LoadLevel(const std::string& scene) {
    eng::SceneManager::LoadScene(scene);
    return true;
}

void LoadingScreen::Preload(const std::string&) {}
bool LoadingScreen::loading() const {
    return false;
}
float LoadingScreen::shownFraction() const {
    return 0.0f;
}
int LoadingScreen::loadsShown() const {
    return shown_;
}
void LoadingScreen::Awake() {}
void LoadingScreen::OnDestroy() {}
eng::Routine LoadingScreen::Run(std::string) {
    co_return;
}

}  // namespace game
