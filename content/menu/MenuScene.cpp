#include "content/menu/MenuScene.h"

namespace content {

void MenuScene::Register() {}

}  // namespace content
