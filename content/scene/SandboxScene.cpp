/*
 * Registers the crate template and the "Sandbox" scene, whose objects run on the sandbox
 * behaviours. The scene places a turntable, a shuttle, a spawner and a clock under a fixed camera.
 * The spawner loads the template by name while the scene runs, so both registrations belong
 * together.
 */
#include "content/scene/SandboxScene.h"

#include "content/kit/ContentMaterials.h"
#include "content/kit/Palette.h"
#include "content/kit/SceneKit.h"
#include "content/scene/SandboxBehaviours.h"
#include "content/tracks/TrackPlan.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"

namespace content {
namespace {

// Makes a new material on each call, so tinting one object can't recolour another.
std::shared_ptr<eng::Material> Tinted(eng::Color c) {
    auto m = std::make_shared<eng::Material>("Standard", "Sandbox");
    m->SetColor(c);
    return m;
}

}  // namespace

void RegisterSandboxScene() {
    eng::Resources::RegisterTemplate("Sandbox/Crate", [] {
        auto* crate = SceneKit::Drawn("Crate", nullptr, eng::MeshFactory::Box({0.8f, 0.8f, 0.8f}),
                                      {Tinted({0.85f, 0.45f, 0.15f})});
        // With a crate dropped every 0.5 seconds and each living 2, about four are present at a
        // time.
        crate->AddComponent<Crate>()->lifetime = 2.0f;
        crate->AddComponent<Spinner>()->degreesPerSecond = 180.0f;
        return crate;
    });

    eng::SceneManager::Register("Sandbox", [](eng::Scene&) {
        SceneKit::Lighting(Palette::For(TrackTheme::Desert));
        SceneKit::MainCamera({0.0f, 9.0f, -14.0f}, eng::Quaternion::Euler(30.0f, 0.0f, 0.0f));
        SceneKit::Drawn("Ground", nullptr, eng::MeshFactory::Plane(40.0f, 40.0f),
                        {Tinted({0.80f, 0.56f, 0.33f})});
        auto* turntable = SceneKit::Drawn("Turntable", nullptr, eng::MeshFactory::Cylinder(3.0f, 0.4f, 24),
                                          {Tinted({0.15f, 0.65f, 0.62f})});
        turntable->AddComponent<Spinner>();
        auto* shuttle = SceneKit::Drawn("Shuttle", nullptr, eng::MeshFactory::Box({1.5f, 1.0f, 2.5f}),
                                        {Tinted({0.85f, 0.2f, 0.15f})});
        // Shuttle takes its x at Start as the middle of its path, so it slides between -4 and 4 at
        // z 8.
        shuttle->transform().SetPosition({0.0f, 1.0f, 8.0f});
        shuttle->AddComponent<Shuttle>();
        // SandboxClock looks for the name "Spawner", so the two must stay the same.
        eng::GameObject::Create("Spawner")->AddComponent<CrateSpawner>();
        eng::GameObject::Create("Clock")->AddComponent<SandboxClock>();
    });
}

}  // namespace content
