/*
 * Builds a race track's scene objects from a plan and registers one scene per plan. The heavy step
 * is working out a TrackGeometry; Prepare can do that early and park it in a single shared slot,
 * and Build takes it from there if it matches the plan or computes it on the spot. Build then lays
 * out the surroundings, triggers, grid and camera points under a "Track" root and records them in
 * a TrackInfo, which the registered callback passes on to RaceScene::Wire.
 */
#include "content/scene/TrackScene.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "content/kit/ContentMaterials.h"
#include "content/kit/MeshBaker.h"
#include "content/kit/SceneKit.h"
#include "content/scene/RaceScene.h"
#include "content/scene/TrackInfo.h"
#include "content/scene/TrackPuddles.h"
#include "content/surfaces/SceneSurfaces.h"
#include "content/tracks/BrakeZonePlan.h"
#include "content/tracks/TrackGeometry.h"
#include "content/tracks/TrackPlans.h"
#include "engine/core/GameObject.h"
#include "engine/math/Format.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Camera.h"

namespace content {

using eng::GameObject;
using eng::Quaternion;
using eng::Transform;
using eng::Vector3;

namespace {

// Creates what is seen and hit but triggers nothing: ground, road, barriers, props, finish arch,
// ramps and puddles. One index walks roads.road, roads.structures and roads.fences together, so
// the last two need an entry, possibly empty, for every road piece.
void BuildEnvironment(const TrackGeometry& g, Transform* parent) {
    auto world = ContentMaterials::World();
    GameObject* terrain = SceneKit::Point("Terrain", parent, MeshBaker::TerrainCorner(g.terrain));
    terrain->SetLayer(eng::LayerMask::Ground);
    // A single terrain collider, standing at the terrain's corner, carries the ground's physics;
    // the tiles below are its drawn side.
    terrain->AddComponent<eng::TerrainCollider>()->SetTerrainData(MeshBaker::ToTerrain(g.terrain));
    GameObject* tiles = GameObject::Create("TerrainTiles", parent);
    for (size_t i = 0; i < g.terrainTiles.size(); ++i) {
        GameObject* tile = SceneKit::Drawn("Tile " + eng::Format::Pad2(static_cast<int64_t>(i)), &tiles->transform(),
                                           g.terrainTiles[i], {world}, false);
        tile->SetLayer(eng::LayerMask::Ground);
    }
    auto surface = ContentMaterials::Surface(g.layout.plan().roadSurface);
    GameObject* road = GameObject::Create("Road", parent);
    GameObject* structures = GameObject::Create("Structures", parent);
    for (size_t i = 0; i < g.roads.road.size(); ++i) {
        // A flat ribbon on the ground casts no shadow worth its cost (bridges aside, which are few).
        SceneKit::Solid("Road " + eng::Format::Pad2(static_cast<int64_t>(i)), &road->transform(), g.roads.road[i], world,
                        surface, false);
        if (!g.roads.structures[i].empty())
            SceneKit::Solid("Barriers " + eng::Format::Pad2(static_cast<int64_t>(i)), &structures->transform(),
                            g.roads.structures[i], world, ContentMaterials::Concrete(), false);
        // A fence gets a collider here and no drawn mesh.
        if (!g.roads.fences[i].empty()) {
            const std::string name = "Fence " + eng::Format::Pad2(static_cast<int64_t>(i));
            GameObject* fence = GameObject::Create(name, &structures->transform());
            fence->SetLayer(eng::LayerMask::Ground);
            fence->AddComponent<eng::MeshCollider>()->SetSharedMesh(MeshBaker::ToTriangleMesh(g.roads.fences[i], name));
        }
    }
    GameObject* props = GameObject::Create("Props", parent);
    // Empty tiles are skipped but the number stays the tile's index, so names can have gaps:
    // "Props 00", then "Props 03".
    for (size_t i = 0; i < g.props.byTile.size(); ++i)
        if (!g.props.byTile[i].empty())
            SceneKit::Drawn("Props " + eng::Format::Pad2(static_cast<int64_t>(i)), &props->transform(), g.props.byTile[i],
                            {world})
                ->SetLayer(eng::LayerMask::Ground);
    GameObject* solids = GameObject::Create("PropColliders", parent);
    // Props are drawn merged by tile, so their collision comes from these separate boxes, each
    // named after its prop's kind.
    for (const PropCollider& c : g.props.colliders)
        SceneKit::Box(c.kind, &solids->transform(), c.centre, c.rotation, c.size, false);

    // The finish arch over the line, its pillars solid.
    const TrackVolume& line = g.layout.finishLine();
    Vector3 foot = g.layout.SampleAt(0.0f).centre;
    GameObject* arch = SceneKit::Drawn("FinishArch", parent, g.finishArch, {world});
    // The arch is posed before its pillars are added: their positions are worked out in world
    // space, and moving the parent afterwards would carry them along.
    arch->transform().SetPositionAndRotation(foot, line.rotation);
    // With a 12 m road the span is 17 m, which puts the pillars 8.5 m to either side of the
    // centreline.
    float span = g.layout.plan().roadWidth + 5.0f;
    for (int side = -1; side <= 1; side += 2) {
        Vector3 p = foot + line.rotation * Vector3{side * span * 0.5f, 4.0f, 0.0f};
        SceneKit::Box("Pillar", &arch->transform(), p, line.rotation, {1.6f, 8.6f, 1.6f}, false);
    }
    GameObject* ramps = GameObject::Create("Ramps", parent);
    for (size_t i = 0; i < g.ramps.size(); ++i) {
        GameObject* r =
            SceneKit::Solid("Ramp " + std::to_string(i + 1), &ramps->transform(), g.ramps[i], world, surface);
        // Ramp meshes and the layout's ramps share one order, so index i must mean the same ramp
        // in both.
        r->transform().SetPositionAndRotation(g.layout.ramps()[i].position, g.layout.ramps()[i].rotation);
    }
    TrackPuddles::Build(g.layout, g.layout.plan().puddles, parent);
}

// Makes a trigger box from the volume and hangs the visible frame under it. The frame is posed
// separately, at the road's centre for the volume's distance, so that it stands on the road
// whatever height the box is centred at. Returns the box, which is the object TrackInfo records.
GameObject* Gate(const TrackGeometry& g, const TrackVolume& v, const MeshData& frame, Transform* parent) {
    GameObject* gate = SceneKit::Box(v.name, parent, v.position, v.rotation, v.size, true);
    Vector3 foot = g.layout.SampleAt(v.distance).centre;
    GameObject* drawn = SceneKit::Drawn("Frame", &gate->transform(), frame, {ContentMaterials::World()});
    drawn->transform().SetPositionAndRotation(foot, v.rotation);
    drawn->SetLayer(eng::LayerMask::Ground);
    return gate;
}

}  // namespace

namespace {

// The one geometry worked out ahead of its build, and the plan it was worked out from.
struct PreparedTrack {
    std::string sceneName;
    std::unique_ptr<TrackGeometry> geometry;
    // Tells whether the parked geometry can serve this plan, by exact comparison of scene name,
    // seed, control points, road width and props. The point counts are compared first, which keeps
    // the loop's indexing in range for both lists. An empty slot matches nothing.
    bool For(const TrackPlan& plan) const {
        if (!geometry || sceneName != plan.sceneName) return false;
        const TrackPlan& made = geometry->layout.plan();
        if (made.seed != plan.seed || made.controlPoints.size() != plan.controlPoints.size()) return false;
        for (size_t i = 0; i < made.controlPoints.size(); ++i) {
            const eng::Vector3 a = made.controlPoints[i], b = plan.controlPoints[i];
            if (a.x != b.x || a.y != b.y || a.z != b.z) return false;
        }
        return made.roadWidth == plan.roadWidth && made.props == plan.props;
    }
};
// Prepare and Build share this one slot, created on first use.
PreparedTrack& Prepared() {
    static PreparedTrack p;
    return p;
}

}  // namespace

// Does nothing if the slot already matches; otherwise the new geometry replaces the old one, so
// preparing a second track drops the first.
void TrackScene::Prepare(const TrackPlan& plan) {
    PreparedTrack& p = Prepared();
    if (p.For(plan)) return;
    p.geometry = std::make_unique<TrackGeometry>(plan);
    p.sceneName = plan.sceneName;
}

// Returns the new track's TrackInfo, or null if the layout has no valid centreline. That check
// comes before any object is created, so a failed build leaves nothing in the scene.
TrackInfo* TrackScene::Build(const TrackPlan& plan, bool withCamera) {
    PreparedTrack& prepared = Prepared();
    std::unique_ptr<TrackGeometry> owned;
    if (prepared.For(plan))
        owned = std::move(prepared.geometry);
    else
        owned = std::make_unique<TrackGeometry>(plan);
    // The slot is emptied whether it matched or not. Prepared geometry therefore serves one build
    // at most, and a second build of the same plan computes it again.
    prepared.geometry.reset();
    prepared.sceneName.clear();
    TrackGeometry& g = *owned;
    if (!g.layout.valid()) {
        eng::Log::Error("Track '" + plan.sceneName + "' has no centreline to build");
        return nullptr;
    }
    const TrackLayout& l = g.layout;
    GameObject* root = GameObject::Create("Track");
    auto* info = root->AddComponent<TrackInfo>();
    info->sceneName = plan.sceneName;
    info->lapLength = l.length();
    info->minimapHeight = l.minimapHeight();
    info->centre = (l.boundsMin() + l.boundsMax()) * 0.5f;

    GameObject* env = GameObject::Create("Environment", &root->transform());
    env->SetLayer(eng::LayerMask::Ground);
    BuildEnvironment(g, &env->transform());
    SceneSurfaces::Build(&env->transform());
    SceneKit::Lighting(g.palette, &root->transform());

    info->pathContainer = SceneKit::Points("Route", &root->transform(), l.waypoints());
    info->spawnpointContainer = SceneKit::Points("SpawnPoints", &root->transform(), l.gridSlots());
    info->timeTrialStartPoint = SceneKit::Point(l.timeTrialStart().name, &root->transform(),
                                                l.timeTrialStart().position, l.timeTrialStart().rotation);

    GameObject* finish = SceneKit::Box("FinishLine", &root->transform(), l.finishLine().position,
                                       l.finishLine().rotation, l.finishLine().size, true);
    finish->SetTag("FinishLine");
    info->finishLine = finish;

    // Time gates and speed traps in the order a lap meets them.
    GameObject* checkpoints = GameObject::Create("Checkpoints", &root->transform());
    // Holds a pointer rather than a copy, so the volumes must stay alive until the gates are made.
    struct Pending {
        const TrackVolume* volume;
        TrackInfo::GateKind kind;
    };
    std::vector<Pending> gates;
    for (const TrackVolume& v : l.timeGates()) gates.push_back({&v, TrackInfo::GateKind::TimeCheckpoint});
    for (const TrackVolume& v : l.speedTraps()) gates.push_back({&v, TrackInfo::GateKind::SpeedTrap});
    // Gates at 300 m and 900 m with a trap at 600 m come out as 300, 600, 900. The sort is stable,
    // so at equal distances a time gate stays ahead of a speed trap.
    std::stable_sort(gates.begin(), gates.end(), [](const Pending& a, const Pending& b) {
        return a.volume->distance < b.volume->distance;
    });
    for (const Pending& p : gates) {
        const MeshData& frame = p.kind == TrackInfo::GateKind::SpeedTrap ? g.speedTrap : g.timeGate;
        GameObject* gate = Gate(g, *p.volume, frame, &checkpoints->transform());
        // A volume with a positive value passes it on, say 15; zero or less falls back to 10, the
        // same as Gate's default.
        info->gates.push_back({gate, p.kind, p.volume->value > 0.0f ? p.volume->value : 10.0f});
    }
    info->checkpointContainer = checkpoints;

    GameObject* zones = GameObject::Create("BrakeZones", &root->transform());
    // A board at the roadside before every sharp bend...
    for (const TrackVolume& v : l.brakeZones()) {
        // Steps back half the zone's length: a zone at 500 m that is 60 m long gets its board at
        // 470 m.
        RoadSample s = l.SampleAt(v.distance - v.size.z * 0.5f);
        float side = s.curvature > 0.0f ? -1.0f : 1.0f;
        GameObject* board =
            SceneKit::Drawn("Board", &zones->transform(), g.brakeBoard, {ContentMaterials::World()});
        // The board stands 3 m beyond the road's edge. With a half width of 6 m that is -9 m
        // sideways for positive curvature, and +9 m otherwise.
        board->transform().SetPositionAndRotation(s.SurfaceAt(side * (s.halfWidth + 3.0f)), v.rotation);
    }
    // ...and the zones themselves, from where braking must begin to the end of each bend.
    for (const TrackVolume& v : BrakeZonePlan{}.Build(l)) {
        GameObject* zone = SceneKit::Box(v.name, &zones->transform(), v.position, v.rotation, v.size, true);
        // The volume's value becomes the zone's target speed. The boards above are scenery and are
        // not recorded in the info.
        info->brakeZones.push_back({zone, v.value});
    }
    GameObject* nitro = GameObject::Create("NitroTriggers", &root->transform());
    for (const TrackVolume& v : l.nitroTriggers()) {
        GameObject* t = SceneKit::Box(v.name, &nitro->transform(), v.position, v.rotation, v.size, true);
        t->SetTag("NitroTrigger");
        info->nitroTriggers.push_back(t);
    }

    info->cameraPositions = SceneKit::Points("CameraPositions", &root->transform(), l.cameraPoints());
    const TrackPoint& gridCam = l.startingGridCamera();
    info->startingGridCamera =
        SceneKit::Point(gridCam.name, &root->transform(), gridCam.position, gridCam.rotation);
    // The camera looks straight down, parallel to the usual up vector, so world forward is given
    // as its up instead; +z is then at the top of the picture.
    Vector3 top{info->centre.x, l.minimapHeight(), info->centre.z};
    info->minimapCamera = SceneKit::Point("MinimapCamera", &root->transform(), top,
                                          Quaternion::LookRotation(Vector3::down(), Vector3::forward()));
    if (withCamera) SceneKit::MainCamera(gridCam.position, gridCam.rotation);
    return info;
}

void TrackScene::RegisterAll() {
    // The callback captures its own copy of the plan, as it runs after this loop has ended. The
    // track is built only then, and wiring is skipped if Build returns null.
    for (const TrackPlan& plan : TrackPlans::All())
        eng::SceneManager::Register(plan.sceneName, [plan](eng::Scene&) {
            if (TrackInfo* info = Build(plan)) RaceScene::Wire(*info, plan);
        });
}

}  // namespace content
