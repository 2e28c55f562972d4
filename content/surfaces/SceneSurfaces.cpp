/*
 * Sets up what a vehicle finds under its wheels: a "SurfaceManager" object listing each ground's
 * skid effect, sound, marks and penalty flag, and a "Skidmarks" object under the same parent. Each
 * row of kGrounds goes into two lists, once as a terrain layer and once as a physic material, and
 * concrete is added to the second.
 */
#include "content/surfaces/SceneSurfaces.h"

#include <string>

#include "content/kit/ContentMaterials.h"
#include "content/kit/SurfaceLayer.h"
#include "content/sounds/SoundBank.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Material.h"
#include "game/vehicles/Skidmark.h"
#include "game/vehicles/SurfaceManager.h"

namespace content {

using game::SurfaceType;

namespace {

struct Ground {
    SurfaceLayer layer;
    const char* name;
    const char* effect;  // SkidEffects/...
    const char* sound;
    bool marks;
    bool penalty;
    // Read only for the terrain list.
    bool offRoadBesideTheRoad;
};

// Tarmac must stay first, since the concrete entry is filled from row 0.
constexpr Ground kGrounds[] = {
    {SurfaceLayer::Asphalt, "Tarmac", "Tarmac", "Sounds/SkidLoop", true, false, false},
    {SurfaceLayer::Dirt, "Packed Dirt", "Dirt", "Sounds/SkidDirt", true, false, true},
    {SurfaceLayer::Sand, "Sand", "Sand", "Sounds/SkidSand", true, false, true},
    {SurfaceLayer::Grass, "Scrub", "Scrub", "Sounds/SkidGrass", false, true, true},
    {SurfaceLayer::Mud, "Mud", "Mud", "Sounds/SkidMud", true, false, true},
    {SurfaceLayer::Gravel, "Gravel", "Gravel", "Sounds/SkidGravel", true, false, true},
};

// A template, so that both kinds of surface entry can share it; the texture or physic material
// that tells them apart is set by the caller.
template <class Surface>
void Fill(Surface& s, const Ground& g, SurfaceType type) {
    s.surfaceName = g.name;
    s.surfaceType = type;
    s.skidParticle = eng::Resources::Load(std::string("SkidEffects/") + g.effect);
    s.skidSound = SoundBank::Load(g.sound);
    s.allowSkidmark = g.marks;
    s.isPenaltySurface = g.penalty;
}

}  // namespace

eng::GameObject* SceneSurfaces::Build(eng::Transform* parent) {
    eng::GameObject* go = eng::GameObject::Create("SurfaceManager", parent);
    auto* manager = go->AddComponent<game::SurfaceManager>();
    for (const Ground& g : kGrounds) {
        game::TerrainSurface t;
        // Packed dirt, for example, is off-road as a terrain layer but on-road as a physic
        // material below.
        Fill(t, g, g.offRoadBesideTheRoad ? SurfaceType::OffRoad : SurfaceType::OnRoad);
        t.texture = static_cast<int>(g.layer);
        manager->terrainSurfaceTypes.push_back(t);

        game::PhysicMaterialSurface m;
        // Scrub is never a road; every other material is the track itself.
        Fill(m, g, g.penalty ? SurfaceType::OffRoad : SurfaceType::OnRoad);
        m.physicMaterial = ContentMaterials::Surface(g.layer);
        manager->physicMaterialSurface.push_back(m);
    }
    game::PhysicMaterialSurface concrete;
    Fill(concrete, kGrounds[0], SurfaceType::OnRoad);
    // Set after Fill, which would otherwise put "Tarmac" back.
    concrete.surfaceName = "Concrete";
    concrete.physicMaterial = ContentMaterials::Concrete();
    manager->physicMaterialSurface.push_back(concrete);

    eng::GameObject* marks = eng::GameObject::Create("Skidmarks", parent);
    marks->AddComponent<game::Skidmark>()->skidmarksMaterial =
        eng::Resources::LoadAsset<eng::Material>("Content/Skidmarks");
    return go;
}

}  // namespace content
