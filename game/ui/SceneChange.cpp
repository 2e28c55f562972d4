#include "game/ui/SceneChange.h"

namespace game {

void SceneChange::Start() {}
void SceneChange::ChangeScene() {}

}  // namespace game
