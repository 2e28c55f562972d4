#include "game/menu/MenuManager.h"

namespace game {

void MenuManager::UpdateUI() {}

}  // namespace game
