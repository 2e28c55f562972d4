/*
 * Registers a crate template and a small scene with a turntable, a shuttle, a crate spawner and a
 * clock. Both are handed over as functions: the first builds a crate and returns it, the second
 * fills the scene.
 */
#include "content/sandbox/SandboxScene.h"

#include "content/sandbox/SandboxBehaviours.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"

namespace content {

void RegisterSandboxScene() {
    eng::Resources::RegisterTemplate("Sandbox/Crate", [] {
        auto* crate = eng::GameObject::Create("Crate");
        crate->AddComponent<Crate>()->lifetime = 2.0f;
        crate->AddComponent<Spinner>()->degreesPerSecond = 180.0f;
        return crate;
    });

    eng::SceneManager::Register("Sandbox", [](eng::Scene&) {
        auto* turntable = eng::GameObject::Create("Turntable");
        // Keeps the Spinner's own default speed, where the crate sets 180 degrees per second.
        turntable->AddComponent<Spinner>();
        auto* shuttle = eng::GameObject::Create("Shuttle");
        shuttle->transform().SetPosition({0.0f, 1.0f, 8.0f});
        shuttle->AddComponent<Shuttle>();
        eng::GameObject::Create("Spawner")->AddComponent<CrateSpawner>();
        eng::GameObject::Create("Clock")->AddComponent<SandboxClock>();
    });
}

}  // namespace content
