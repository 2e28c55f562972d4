/*
 * Makes the roof props and the particle effects in code and registers a factory for each one with
 * Resources under a path. Register only stores lambdas, and an object is built when its lambda
 * runs. A prop's lambda draws the mesh RoofProp returns for its index. An effect's lambda goes
 * through Effect, which adds a particle system, sets two colours and hands it to a preset function
 * such as Flame or Puff. Plume and Blast first call another preset and then overwrite part of it.
 */
#include "content/trucks/EffectTemplates.h"

#include <string>

#include "content/geometry/MeshShapes.h"
#include "content/kit/ContentMaterials.h"
#include "content/kit/SceneKit.h"
#include "content/tracks/PropScatter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/ParticleSystem.h"

namespace content {

using eng::Color;
using eng::GameObject;
using eng::ParticleSystem;
using eng::Resources;
using eng::Vector3;

namespace {

// Returns the mesh for one entry of the props list in Register, so the case numbers and that list
// must stay in the same order. A kind outside 0 to 3 gives the cactus.
MeshData RoofProp(int kind) {
    MeshData m;
    Color dark{0.15f, 0.15f, 0.16f, 1.0f}, chrome{0.85f, 0.86f, 0.9f, 1.0f};
    switch (kind) {
        case 0:  // a bar of four lamps
            m.Append(MeshShapes::Box({0, 0.12f, 0}, {1.5f, 0.18f, 0.25f}, dark));
            // Lamp centres fall at x = -0.56, -0.185, 0.19 and 0.565. At 0.26 wide they leave gaps
            // of 0.115 and end inside the 1.5 wide bar.
            for (int k = 0; k < 4; ++k)
                m.Append(MeshShapes::Box({-0.56f + k * 0.375f, 0.12f, 0.13f}, {0.26f, 0.14f, 0.03f},
                                         Color{1.0f, 0.95f, 0.7f, 1.0f}));
            break;
        case 1:  // a wing on two struts
            m.Append(MeshShapes::Box({0, 0.45f, -0.3f}, {1.8f, 0.06f, 0.45f}, Color{0.9f, 0.3f, 0.1f, 1.0f}));
            for (int side = -1; side <= 1; side += 2)
                m.Append(MeshShapes::Bar({side * 0.6f, 0.0f, -0.2f}, {side * 0.6f, 0.45f, -0.3f}, 0.06f, dark));
            break;
        case 2:  // steer horns
            // Each horn is two bars meeting at (0.75, 0.25, 0.55), the outer one thinner. The sign
            // of side mirrors the pair, so a change to the shared point must be made in both bars.
            for (int side = -1; side <= 1; side += 2) {
                m.Append(MeshShapes::Bar({side * 0.2f, 0.1f, 0.5f}, {side * 0.75f, 0.25f, 0.55f}, 0.12f,
                                         Color{0.92f, 0.88f, 0.78f, 1.0f}));
                m.Append(MeshShapes::Bar({side * 0.75f, 0.25f, 0.55f}, {side * 0.9f, 0.55f, 0.6f}, 0.08f,
                                         Color{0.92f, 0.88f, 0.78f, 1.0f}));
            }
            break;
        case 3:  // a whip antenna with a flag
            m.Append(MeshShapes::Bar({0.6f, 0.0f, -0.4f}, {0.6f, 1.6f, -0.5f}, 0.03f, chrome));
            // The flag is 0.35 wide and centred at x = 0.78, so its inner edge is at 0.605, just
            // beside the pole at 0.6.
            m.Append(MeshShapes::Box({0.78f, 1.45f, -0.5f}, {0.35f, 0.22f, 0.02f}, Color{0.95f, 0.5f, 0.1f, 1.0f}));
            break;
        default: {  // a cactus in a pot, for fun
            // The fixed seed gives the same cactus each time the factory runs.
            eng::RandomGenerator rng(5);
            m.Append(MeshShapes::Prism(0.25f, 0.3f, 0.25f, 8, Color{0.7f, 0.35f, 0.2f, 1.0f}));
            Pose up;
            up.position = {0, 0.25f, 0};
            m.Append(PropScatter::Cactus(1.0f, Palette::For(TrackTheme::Desert), rng), up);
            break;
        }
    }
    return m;
}

// A particle effect object with its settings filled in by `setup`.
GameObject* Effect(const std::string& name, void (*setup)(ParticleSystem&), Color a, Color b) {
    GameObject* go = GameObject::Create(name);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->startColor = a;
    ps->startColor2 = b;
    // Runs last so that a preset may override what is set above; what neither sets keeps the
    // component's defaults.
    setup(*ps);
    return go;
}

// A short, dense jet for nitro and fire: at 80 particles a second living at most 0.3 s, about 24
// are alive at once.
void Flame(ParticleSystem& p) {
    p.startLifetimeMin = 0.15f;
    p.startLifetimeMax = 0.3f;
    p.startSpeedMin = 6.0f;
    p.startSpeedMax = 9.0f;
    p.startSizeMin = 0.35f;
    p.startSizeMax = 0.55f;
    p.rateOverTime = 80.0f;
    p.shapeAngle = 8.0f;
    p.shapeRadius = 0.08f;
    p.endSize = 0.3f;
}

// A single pop thrown out in all directions that falls under reduced gravity. Looping is off and
// the rate over time is zero, so the particles have to come from an explicit emit.
void Burst(ParticleSystem& p) {
    p.looping = false;
    p.duration = 2.0f;
    p.rateOverTime = 0.0f;
    p.startLifetimeMin = 1.2f;
    p.startLifetimeMax = 2.2f;
    p.startSpeedMin = 4.0f;
    p.startSpeedMax = 9.0f;
    p.startSizeMin = 0.15f;
    p.startSizeMax = 0.3f;
    p.gravityModifier = 0.6f;
    p.shape = eng::ParticleShape::Sphere;
    // World space leaves the particles where they were released when the emitter moves on.
    p.simulationSpace = eng::ParticleSimulationSpace::World;
    p.maxParticles = 300;
}

void Puff(ParticleSystem& p) {
    p.startLifetimeMin = 0.6f;
    p.startLifetimeMax = 1.1f;
    p.startSpeedMin = 0.5f;
    p.startSpeedMax = 1.5f;
    p.startSizeMin = 0.6f;
    p.startSizeMax = 1.0f;
    p.endSize = 2.5f;
    p.rateOverTime = 0.0f;  // the wheels emit one by one
    // Negative gravity makes the puffs drift slowly upwards.
    p.gravityModifier = -0.05f;
    p.simulationSpace = eng::ParticleSimulationSpace::World;
    p.shape = eng::ParticleShape::Sphere;
    p.shapeRadius = 0.3f;
}

// Puff turned into a steady stream. Puff has to be called first, since it would set the rate back
// to zero; at 25 a second and up to 1.1 s of life, about 27 puffs are alive.
void Plume(ParticleSystem& p) {
    Puff(p);
    p.rateOverTime = 25.0f;
    p.startSpeedMin = 1.5f;
    p.startSpeedMax = 3.0f;
    p.shape = eng::ParticleShape::Cone;
    p.shapeAngle = 15.0f;
}

// Keeps Burst's single shot, zero rate, sphere shape, world space and cap of 300, but with larger,
// faster and shorter-lived particles. Drag slows them instead of gravity pulling them down.
void Blast(ParticleSystem& p) {
    Burst(p);
    p.startLifetimeMin = 0.4f;
    p.startLifetimeMax = 0.9f;
    p.startSpeedMin = 6.0f;
    p.startSpeedMax = 14.0f;
    p.startSizeMin = 0.8f;
    p.startSizeMax = 1.8f;
    p.endSize = 3.0f;
    p.gravityModifier = 0.0f;
    p.drag = 2.0f;
}

}  // namespace

// Has to run before anything loads these paths. MotorbikeBuilder, for one, loads "NosEffects/Blue"
// and leaves the flame out if it gets null.
void EffectTemplates::Register() {
    const char* props[] = {"RoofLights", "Spoiler", "Horns", "Antenna", "Cactus"};
    // The lambda keeps its own copies of k and the name, because both locals are gone by the time
    // a factory is called later.
    for (int k = 0; k < 5; ++k)
        Resources::RegisterTemplate(std::string("Props/") + props[k], [k, name = std::string(props[k])] {
            return SceneKit::Drawn(name, nullptr, RoofProp(k), {ContentMaterials::World()});
        });

    // The two colours become startColor and startColor2 of the particle system.
    struct Tint {
        const char* name;
        Color core, edge;
    };
    const Tint flames[] = {{"Blue", {0.6f, 0.85f, 1.6f, 1.0f}, {0.1f, 0.3f, 1.2f, 1.0f}},
                           {"Red", {1.6f, 0.8f, 0.3f, 1.0f}, {1.2f, 0.15f, 0.05f, 1.0f}},
                           {"Green", {0.7f, 1.6f, 0.6f, 1.0f}, {0.1f, 1.0f, 0.2f, 1.0f}},
                           {"Purple", {1.3f, 0.7f, 1.6f, 1.0f}, {0.6f, 0.1f, 1.2f, 1.0f}},
                           {"Rainbow", {1.6f, 0.3f, 0.3f, 1.0f}, {0.3f, 0.5f, 1.6f, 1.0f}}};
    // Each Tint is captured by value since the array is local to Register; its name pointer stays
    // valid because it points to a string literal.
    for (const Tint& t : flames)
        Resources::RegisterTemplate(std::string("NosEffects/") + t.name, [t] {
            GameObject* go = Effect(std::string("Nos") + t.name, Flame, t.core, t.edge);
            // The tag goes on this group alone: "Effects/Fire" uses the same Flame preset without
            // it.
            go->SetTag("NOS Particle");
            return go;
        });

    const Tint ends[] = {{"Confetti", {1.0f, 0.3f, 0.3f, 1.0f}, {0.2f, 0.6f, 1.0f, 1.0f}},
                         {"Dust", {0.85f, 0.7f, 0.5f, 1.0f}, {0.65f, 0.5f, 0.35f, 1.0f}},
                         {"Fireworks", {1.5f, 1.0f, 0.3f, 1.0f}, {1.2f, 0.3f, 1.0f, 1.0f}},
                         {"Stars", {1.4f, 1.3f, 0.6f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}},
                         {"Coins", {1.3f, 0.95f, 0.2f, 1.0f}, {1.0f, 0.75f, 0.1f, 1.0f}}};
    // The object's name has no folder, so "EndParticles/Dust" and "Effects/Dust" both create an
    // object called "Dust" and differ only by template path.
    for (const Tint& t : ends)
        Resources::RegisterTemplate(std::string("EndParticles/") + t.name,
                                    [t] { return Effect(t.name, Burst, t.core, t.edge); });

    Resources::RegisterTemplate("Effects/Dust", [] {
        return Effect("Dust", Puff, Color{0.85f, 0.72f, 0.52f, 0.6f}, Color{0.7f, 0.55f, 0.4f, 0.5f});
    });
    Resources::RegisterTemplate("Effects/Mud", [] {
        return Effect("Mud", Puff, Color{0.4f, 0.28f, 0.18f, 0.8f}, Color{0.3f, 0.2f, 0.12f, 0.7f});
    });
    Resources::RegisterTemplate("Effects/Smoke", [] {
        return Effect("Smoke", Plume, Color{0.25f, 0.25f, 0.26f, 0.6f}, Color{0.4f, 0.4f, 0.42f, 0.5f});
    });
    Resources::RegisterTemplate("Effects/Fire", [] {
        return Effect("Fire", Flame, Color{1.6f, 0.7f, 0.2f, 1.0f}, Color{1.2f, 0.25f, 0.05f, 1.0f});
    });
    Resources::RegisterTemplate("Effects/Sparks", [] {
        return Effect("Sparks", Burst, Color{1.6f, 1.3f, 0.6f, 1.0f}, Color{1.4f, 0.8f, 0.2f, 1.0f});
    });
    Resources::RegisterTemplate("Effects/Explosion", [] {
        return Effect("Explosion", Blast, Color{1.6f, 0.8f, 0.25f, 1.0f}, Color{0.5f, 0.45f, 0.4f, 0.8f});
    });
}

}  // namespace content
