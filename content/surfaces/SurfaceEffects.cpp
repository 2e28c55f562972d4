#include "content/surfaces/SurfaceEffects.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture2D.h"

namespace content {

using eng::Color;
using eng::Material;
using eng::ParticleSystem;
using eng::Resources;

namespace {

// Dust and smoke hide what is behind them, so they blend over the scene rather than add light.
std::shared_ptr<Material> DustMaterial() {
    static const std::shared_ptr<Material> m = [] {
        auto tex = std::make_shared<eng::Texture2D>(64, 64, eng::TextureFormat::RGBA32, true, "DustPuff");
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const float dx = (static_cast<float>(x) + 0.5f) / 32.0f - 1.0f;
                const float dy = (static_cast<float>(y) + 0.5f) / 32.0f - 1.0f;
                // A soft, slightly lumpy ball.
                const float lump = 0.12f * std::sin(std::atan2(dy, dx) * 5.0f);
                const float a = eng::Mathf::Clamp01(1.0f - std::sqrt(dx * dx + dy * dy) * (1.0f + lump));
                tex->SetPixel(x, y, Color(1, 1, 1, a * a));
            }
        tex->wrapMode = eng::TextureWrapMode::Clamp;
        tex->Apply();
        auto mat = std::make_shared<Material>("Particles/Alpha Blended", "SkidDust");
        mat->SetMainTexture(tex);
        return mat;
    }();
    return m;
}

struct Throw {
    const char* name;
    Color near, far;       // the two ends of the colour range
    float lifetime;        // seconds
    float size, growth;    // metres at birth, times that at the end
    float speed, gravity;  // thrown out, pulled down
    int maxParticles;
};

eng::GameObject* Build(const Throw& t) {
    eng::GameObject* go = eng::GameObject::Create(std::string("Skid") + t.name);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->SetSharedMaterial(DustMaterial());
    ps->playOnAwake = false;
    ps->looping = true;
    ps->rateOverTime = 0.0f;  // the wheel emits one at a time
    ps->startColor = t.near;
    ps->startColor2 = t.far;
    ps->startLifetimeMin = t.lifetime * 0.7f;
    ps->startLifetimeMax = t.lifetime;
    ps->startSizeMin = t.size * 0.7f;
    ps->startSizeMax = t.size;
    ps->endSize = t.growth;
    ps->startSpeedMin = t.speed * 0.5f;
    ps->startSpeedMax = t.speed;
    ps->gravityModifier = t.gravity;
    ps->drag = 1.5f;
    ps->shape = eng::ParticleShape::Sphere;
    ps->shapeRadius = 0.35f;
    ps->simulationSpace = eng::ParticleSimulationSpace::World;
    ps->maxParticles = t.maxParticles;
    return go;
}

}  // namespace

void SurfaceEffects::Register() {
    const Throw throws[] = {
        {"Tarmac",
         {0.82f, 0.82f, 0.84f, 0.55f},
         {0.62f, 0.62f, 0.65f, 0.45f},
         1.6f,
         0.7f,
         4.0f,
         1.5f,
         -0.03f,
         160},
        // Kicked-up dirt is paler than the ground it comes from, or it vanishes against it.
        {"Dirt",
         {0.9f, 0.76f, 0.56f, 0.8f},
         {0.78f, 0.62f, 0.44f, 0.7f},
         1.6f,
         1.0f,
         4.0f,
         2.0f,
         -0.02f,
         200},
        {"Sand",
         {0.97f, 0.88f, 0.68f, 0.75f},
         {0.9f, 0.78f, 0.58f, 0.6f},
         1.4f,
         0.9f,
         3.5f,
         2.5f,
         0.05f,
         200},
        {"Mud", {0.33f, 0.23f, 0.14f, 0.95f}, {0.25f, 0.17f, 0.1f, 0.9f}, 0.8f, 0.3f, 1.2f, 4.5f, 1.0f, 160},
        // Stone chips: small, quick and heavy, they fly out low and drop straight back.
        {"Gravel",
         {0.86f, 0.84f, 0.79f, 1.0f},
         {0.22f, 0.21f, 0.2f, 1.0f},
         0.7f,
         0.5f,
         0.8f,
         3.5f,
         1.2f,
         260},
        {"Scrub", {0.55f, 0.55f, 0.3f, 0.7f}, {0.45f, 0.38f, 0.22f, 0.6f}, 0.9f, 0.4f, 1.8f, 3.0f, 0.6f, 120},
    };
    for (const Throw& t : throws)
        Resources::RegisterTemplate(std::string("SkidEffects/") + t.name, [t] { return Build(t); });

    Resources::RegisterAsset<Material>("Content/Skidmarks", [] {
        auto m = std::make_shared<Material>("SkidMarks", "Skidmarks");
        m->SetColor(Color{0.1f, 0.08f, 0.06f, 1.0f});
        return m;
    });
}

}  // namespace content
