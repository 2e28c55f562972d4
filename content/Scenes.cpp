#include "content/Scenes.h"

#include "content/sandbox/SandboxScene.h"
#include "engine/core/SceneManager.h"

namespace content {

void RegisterScenes() {
    RegisterSandboxScene();
    eng::SceneManager::SetBuildList({"Sandbox"});
}

}  // namespace content
