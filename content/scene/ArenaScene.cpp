/*
 * Turns an arena plan into scene objects: the geometry worked out from the plan supplies meshes,
 * colliders and a layout, and Build hangs them under one root and records the places that matter
 * in the TrackInfo it returns. Ground, wall, ramps and mound come first, then hazards and gates
 * from the layout's lists. The gate course is wired only once its gates stand, because the wiring
 * walks the course's children. RegisterAll ties each plan's scene name to such a build.
 */
#include "content/scene/ArenaScene.h"

#include <string>

#include "content/arenas/ArenaGeometry.h"
#include "content/arenas/ArenaPlans.h"
#include "content/hud/GateCourseHud.h"
#include "content/kit/ContentMaterials.h"
#include "content/kit/MeshBaker.h"
#include "content/kit/SceneKit.h"
#include "content/scene/TrackInfo.h"
#include "content/sounds/SoundBank.h"
#include "content/surfaces/SceneSurfaces.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "game/race/GateDetector.h"
#include "game/race/TrackManager.h"
#include "game/race/gameTimer.h"

namespace content {

using eng::GameObject;
using eng::Quaternion;
using eng::Transform;
using eng::Vector3;

namespace {

const char* HazardName(HazardKind k) {
    switch (k) {
        case HazardKind::FirePit:
            return "FirePit";
        case HazardKind::SpikeStrip:
            return "SpikeStrip";
        case HazardKind::Barrels:
            return "Barrels";
    }
    // Reached by a value outside the three cases, so the object still gets a usable name.
    return "Hazard";
}

// The terrain object carries the collider, placed at the corner of the height grid, while the
// ground that is seen is drawn as separate tiles. A change to the shape of the ground has to reach
// both, or trucks would drive on something other than what is shown.
void BuildBowl(const ArenaGeometry& g, Transform* parent) {
    auto world = ContentMaterials::World();
    GameObject* terrain = SceneKit::Point("Terrain", parent, MeshBaker::TerrainCorner(g.terrain));
    terrain->SetLayer(eng::LayerMask::Ground);
    terrain->AddComponent<eng::TerrainCollider>()->SetTerrainData(MeshBaker::ToTerrain(g.terrain));
    GameObject* tiles = GameObject::Create("TerrainTiles", parent);
    for (size_t i = 0; i < g.terrainTiles.size(); ++i)
        SceneKit::Drawn("Tile " + std::to_string(i), &tiles->transform(), g.terrainTiles[i], {world}, false)
            ->SetLayer(eng::LayerMask::Ground);
    SceneKit::Solid("Wall", parent, g.wall, world, ContentMaterials::Concrete());
    SceneKit::Drawn("Surroundings", parent, g.surroundings, {world})->SetLayer(eng::LayerMask::Ground);
    GameObject* solids = GameObject::Create("Solids", parent);
    for (const PropCollider& c : g.colliders)
        SceneKit::Box(c.kind, &solids->transform(), c.centre, c.rotation, c.size, false);
    // Ramps and mound share the physics surface of the plan's floor, so they grip like it.
    auto floor = ContentMaterials::Surface(g.layout.plan().floor);
    GameObject* ramps = GameObject::Create("Ramps", parent);
    for (size_t i = 0; i < g.ramps.size(); ++i) {
        GameObject* r =
            SceneKit::Solid("Ramp " + std::to_string(i + 1), &ramps->transform(), g.ramps[i], world, floor);
        // The ramp meshes and the layout's ramps are parallel lists: mesh i is placed by entry i,
        // so both need the same order and length.
        r->transform().SetPositionAndRotation(g.layout.ramps()[i].position, g.layout.ramps()[i].rotation);
    }
    // An empty mesh means there is no mound to build. For one that exists only the rotation is
    // taken from the layout here, unlike the ramps, which get a position too.
    if (!g.mound.empty()) {
        GameObject* m = SceneKit::Solid("Mound", parent, g.mound, world, floor);
        m->transform().SetRotation(g.layout.mound().rotation);
    }
}

// A gate of the free-drive course: the tubes (first material coloured by the course), a trigger
// to drive through, two lamps and a sound.
GameObject* NeonGate(const ArenaGeometry& g, const TrackPoint& at, Transform* parent) {
    GameObject* gate = SceneKit::Point(at.name, parent, at.position, at.rotation);
    // A copy for each gate, so that colouring one gate's tubes leaves the other gates and the
    // shared neon material alone.
    auto neon = std::make_shared<eng::Material>(*ContentMaterials::Neon());
    neon->SetName("Neon " + at.name);
    GameObject* pipes =
        SceneKit::Drawn("NeonPipes", &gate->transform(), g.gate, {neon, ContentMaterials::World()});
    pipes->transform().SetLocalPosition({0.0f, 0.4f, 0.0f});
    SceneKit::Drawn("Base", &gate->transform(), g.gateBase, {ContentMaterials::World()});
    GameObject* detector = GameObject::Create("Detector", &gate->transform());
    detector->transform().SetLocalPosition({0.0f, 2.5f, 0.0f});
    auto* box = detector->AddComponent<eng::BoxCollider>();
    // Centred 2.5 up and 5 high, the trigger reaches from the gate's foot to 5 above it.
    box->SetSize({7.0f, 5.0f, 1.5f});
    box->SetIsTrigger(true);
    GameObject* lights = GameObject::Create("lights", &gate->transform());
    // Runs for -1 and 1, which puts the lamps 4 to either side, half a metre outside the trigger's
    // 3.5.
    for (int side = -1; side <= 1; side += 2) {
        GameObject* lamp = GameObject::Create("light", &lights->transform());
        lamp->transform().SetLocalPosition({side * 4.0f, 1.0f, 0.0f});
        auto* l = lamp->AddComponent<eng::Light>();
        l->type = eng::LightType::Point;
        l->range = 10.0f;
        l->color = eng::Color{0.1f, 0.9f, 0.9f, 1.0f};
        l->shadows = eng::LightShadows::None;
    }
    GameObject* sound = GameObject::Create("sound", &gate->transform());
    auto* src = sound->AddComponent<eng::AudioSource>();
    src->SetClip(SoundBank::Load("Sounds/Checkpoint"));
    src->SetVolume(0.2f);
    // Otherwise the gates would all sound as soon as the scene starts.
    src->SetPlayOnAwake(false);
    return gate;
}

// The course lights its gates one after the other: the one to drive through now, the one after
// it, and those already passed.
void WireGateCourse(GameObject& course) {
    auto* manager = course.AddComponent<game::TrackManager>();
    manager->activeWaypointColor = eng::Color{0.2f, 1.0f, 0.35f, 1.0f};
    manager->nextWaypointColor = eng::Color{1.0f, 0.65f, 0.1f, 1.0f};
    manager->inactiveWaypointColor = eng::Color{0.3f, 0.3f, 0.32f, 1.0f};
    // The detector goes on the object that holds the trigger box. A child without a "Detector" is
    // passed over.
    for (Transform* gate : course.transform().children())
        if (Transform* d = gate->Find("Detector")) d->gameObject().AddComponent<game::GateDetector>();
    GateCourseHud::Build(*manager);
}

}  // namespace

TrackInfo* ArenaScene::Build(const ArenaPlan& plan, bool withCamera) {
    ArenaGeometry g(plan);
    // Refers into g, so it is good only as long as this call runs.
    const ArenaLayout& l = g.layout;
    GameObject* root = GameObject::Create("Arena");
    auto* info = root->AddComponent<TrackInfo>();
    info->sceneName = plan.sceneName;
    // The height follows the longer side of the arena: extents of 80 and 60 give 80 * 1.9 = 152.
    info->minimapHeight = std::max(l.extentX(), l.extentZ()) * 1.9f;
    GameObject* env = GameObject::Create("Environment", &root->transform());
    env->SetLayer(eng::LayerMask::Ground);
    BuildBowl(g, &env->transform());
    SceneSurfaces::Build(&env->transform());
    SceneKit::Lighting(g.palette, &root->transform());

    info->spawnpointContainer = SceneKit::Points("SpawnPoints", &root->transform(), l.truckSlots());
    info->pickupSpawner = SceneKit::Points("Spawner", &root->transform(), l.pickupPoints());

    GameObject* hazards = GameObject::Create("Hazards", &root->transform());
    // Entry i of the layout's hazards belongs to mesh i of the geometry's, so the two lists must
    // keep one order.
    for (size_t i = 0; i < l.hazards().size(); ++i) {
        const ArenaPiece& h = l.hazards()[i];
        bool fire = h.hazard == HazardKind::FirePit;
        std::string name = std::string(HazardName(h.hazard)) + " " + std::to_string(i + 1);
        // A fire pit is a trigger over its coals; the others are solid where they stand.
        Vector3 centre = h.position + Vector3{0.0f, fire ? 1.0f : h.size.y * 0.5f, 0.0f};
        // A pit 5 by 5 gets a trigger 4 by 4 and 2 high, its centre 1 up so that it stands on the
        // pit. A solid hazard 1.2 high keeps its size, with its centre 0.6 up.
        Vector3 size = fire ? Vector3{h.size.x * 0.8f, 2.0f, h.size.z * 0.8f} : h.size;
        GameObject* hz = SceneKit::Box(name, &hazards->transform(), centre, h.rotation, size, fire);
        GameObject* drawn = SceneKit::Drawn("Model", &hz->transform(), g.hazards[i],
                                            {fire ? ContentMaterials::Glow() : ContentMaterials::World()});
        // The model is placed by the hazard's own position, not by the raised centre the box was
        // made with.
        drawn->transform().SetPositionAndRotation(h.position, h.rotation);
        info->hazards.push_back(hz);
    }
    if (!l.gates().empty()) {
        GameObject* course = GameObject::Create("TrackManager", &root->transform());
        for (const TrackPoint& p : l.gates()) NeonGate(g, p, &course->transform());
        // Set only when the layout has gates; the test near the end of Build relies on this to
        // skip the wiring.
        info->trackManager = course;
    }
    // The match is on the exact scene name, so a plan under another name gets no respawn point
    // here.
    if (plan.sceneName == "Free Mode")
        info->respawnPoint = SceneKit::Point(l.respawnPoint().name, &root->transform(),
                                             l.respawnPoint().position, l.respawnPoint().rotation);
    const TrackPoint& cam = l.overviewCamera();
    info->startingGridCamera =
        SceneKit::Point("OverviewCamera", &root->transform(), cam.position, cam.rotation);
    // Looking straight down, the usual up direction would be parallel to the view and leave the
    // roll undefined. Forward is given instead, which puts the arena's +z side at the top of the
    // map.
    info->minimapCamera =
        SceneKit::Point("MinimapCamera", &root->transform(), {0.0f, info->minimapHeight, 0.0f},
                        Quaternion::LookRotation(Vector3::down(), Vector3::forward()));
    if (withCamera) SceneKit::MainCamera(cam.position, cam.rotation, 800.0f);
    if (info->trackManager) WireGateCourse(*info->trackManager);
    GameObject* clock = GameObject::Create("gameTimer", &root->transform());
    GateCourseHud::BuildClock(*clock->AddComponent<game::gameTimer>());
    return info;
}

void ArenaScene::RegisterAll() {
    // The lambda captures the plan by value, so each scene's builder keeps its own copy however
    // long the list lives.
    for (const ArenaPlan& plan : ArenaPlans::All())
        eng::SceneManager::Register(plan.sceneName, [plan](eng::Scene&) { Build(plan); });
}

}  // namespace content
