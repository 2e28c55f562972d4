#include "content/menu/SplashScene.h"

namespace content {

void SplashScene::Register() {}

}  // namespace content
