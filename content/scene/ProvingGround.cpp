/*
 * Assembles the test site from a plan: the geometry worked out from it supplies meshes, colliders
 * and the loop road's layout, and Build hangs land, pavement, test pieces and furniture under one
 * root. PlacePoints then records the named places and their measures in the info object that Build
 * returns. If a player is wanted, AddPlayer adds the camera, controls and truck selector, and
 * plans a tour when the truck is to drive itself. Camera, drivers and info learn of the truck
 * through the selector's onSpawned callback, which is therefore set before the first truck is
 * selected.
 */
#include "content/scene/ProvingGround.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/catalogue/Catalogue.h"
#include "content/hud/BoostBar.h"
#include "content/hud/DriveControlsLayout.h"
#include "content/kit/ContentMaterials.h"
#include "content/kit/MeshBaker.h"
#include "content/kit/SceneKit.h"
#include "content/scene/HingeTour.h"
#include "content/scene/ProvingGroundAutopilot.h"
#include "content/scene/ProvingGroundGeometry.h"
#include "content/scene/ProvingGroundInfo.h"
#include "content/scene/ProvingGroundPieces.h"
#include "content/scene/TracksideCamera.h"
#include "content/scene/TruckSelector.h"
#include "content/surfaces/SceneSurfaces.h"
#include "engine/core/GameObject.h"
#include "game/vehicles/InputManager.h"
#include "engine/math/Format.h"
#include "engine/core/Instantiate.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/TextMesh.h"
#include "game/profile/SaveUserData.h"
#include "game/vehicles/CarFollowCamera.h"
#include "game/vehicles/MonsterTruckController.h"

namespace content {

using eng::GameObject;
using eng::Quaternion;
using eng::Transform;
using eng::Vector3;

namespace {

// Hands back the object it was given, so that a call creating something can be wrapped in it.
GameObject* Ground(GameObject* go) {
    go->SetLayer(eng::LayerMask::Ground);
    return go;
}

// A solid box on "Ground" with a friction material.
GameObject* SolidBox(const std::string& name, Transform* parent, Vector3 centre, Vector3 size,
                     std::shared_ptr<eng::PhysicMaterial> surface) {
    GameObject* box = SceneKit::Box(name, parent, centre, Quaternion::identity(), size, false);
    // SceneKit::Box must leave a BoxCollider on the object it returns, as the pointer is used
    // directly.
    box->GetComponent<eng::BoxCollider>()->SetSharedMaterial(std::move(surface));
    return box;
}

// Terrain and props are drawn apart from what stops a truck: the height grid carries the terrain's
// collider under the drawn tiles, and plain boxes stand in for the props. Road lengths and
// barriers instead give one mesh to SceneKit::Solid, with a friction material for each.
void BuildLand(const ProvingGroundGeometry& g, Transform* parent) {
    auto world = ContentMaterials::World();
    GameObject* terrain = Ground(SceneKit::Point("Terrain", parent, MeshBaker::TerrainCorner(g.terrain)));
    terrain->AddComponent<eng::TerrainCollider>()->SetTerrainData(MeshBaker::ToTerrain(g.terrain));
    GameObject* tiles = GameObject::Create("TerrainTiles", parent);
    for (size_t i = 0; i < g.terrainTiles.size(); ++i)
        Ground(SceneKit::Drawn("Tile " + eng::Format::Pad2(static_cast<int64_t>(i)), &tiles->transform(), g.terrainTiles[i], {world}, false));
    auto asphalt = ContentMaterials::Surface(SurfaceLayer::Asphalt);
    GameObject* road = GameObject::Create("LoopRoad", parent);
    for (size_t i = 0; i < g.roads.road.size(); ++i) {
        SceneKit::Solid("Road " + eng::Format::Pad2(static_cast<int64_t>(i)), &road->transform(), g.roads.road[i], world, asphalt, false);
        // The barriers of road length i are at the same index; a length without any has an empty
        // mesh and gets no object.
        if (!g.roads.structures[i].empty())
            SceneKit::Solid("Barriers " + eng::Format::Pad2(static_cast<int64_t>(i)), &road->transform(), g.roads.structures[i], world,
                            ContentMaterials::Concrete(), false);
    }
    GameObject* props = GameObject::Create("Props", parent);
    for (size_t i = 0; i < g.props.size(); ++i)
        Ground(SceneKit::Drawn("Props " + eng::Format::Pad2(static_cast<int64_t>(i)), &props->transform(), g.props[i], {world}));
    GameObject* solids = GameObject::Create("PropColliders", parent);
    for (const PropCollider& c : g.colliders)
        SceneKit::Box(c.kind, &solids->transform(), c.centre, c.rotation, c.size, false);
}

void BuildPavement(const ProvingGroundGeometry& g, Transform* parent) {
    auto world = ContentMaterials::World();
    auto asphalt = ContentMaterials::Surface(SurfaceLayer::Asphalt);
    const ProvingGroundPlan& p = g.plan;
    // Drawn in lengths the renderer can cull; each pavement is one exact box underneath.
    GameObject* strip = GameObject::Create("Strip", parent);
    for (size_t i = 0; i < g.strip.size(); ++i)
        Ground(SceneKit::Drawn("Strip " + eng::Format::Pad2(static_cast<int64_t>(i)), &strip->transform(), g.strip[i], {world}, false));
    const PlanRect& s = p.strip;
    // Deep, so a truck that lands hard and sinks into one is always pushed back out of its top.
    const float depth = 4.0f;
    // Lowering the centre by half the depth keeps the top face at the pavement's own height: with
    // the surface at 0 the box reaches from -4 to 0.
    SolidBox("StripCollider", &strip->transform(), s.centre() + Vector3{0, -depth * 0.5f, 0},
             {s.maxX - s.minX, depth, s.maxZ - s.minZ}, asphalt);
    GameObject* yard = Ground(SceneKit::Drawn("Yard", parent, g.yard, {world}, false));
    const PlanRect& y = p.yard;
    SolidBox("YardCollider", &yard->transform(), y.centre() + Vector3{0, -depth * 0.5f, 0},
             {y.maxX - y.minX, depth, y.maxZ - y.minZ}, asphalt);
}

void BuildPieces(const ProvingGroundGeometry& g, Transform* parent) {
    auto world = ContentMaterials::World();
    auto asphalt = ContentMaterials::Surface(SurfaceLayer::Asphalt);
    GameObject* pieces = GameObject::Create("TestPieces", parent);
    Transform* t = &pieces->transform();
    // The paint hangs under its piece as a mesh of its own, so markings can change without
    // touching the solid shape.
    auto piece = [&](const char* name, const Piece& p) {
        GameObject* solid = SceneKit::Solid(name, t, p.solid, world, asphalt);
        SceneKit::Drawn("Paint", &solid->transform(), p.paint, {world}, false);
    };
    piece("Slope", g.slope);
    piece("Jump", g.jump);
    piece("Kicker", g.kicker);
    SceneKit::Solid("Bumps", t, g.bumps, world, asphalt);
    const WallPlan& w = g.plan.wall;
    GameObject* wall = Ground(SceneKit::Drawn("Wall", t, g.wall, {world}));
    // The box comes from the plan and the drawn wall from the geometry, so a change to one needs
    // the other. Its centre at half the height stands it on the ground: a wall 3 high is centred
    // at 1.5.
    SolidBox("WallCollider", &wall->transform(), {w.centreX, w.height * 0.5f, w.z},
             {w.length, w.height, w.thickness}, ContentMaterials::Concrete());
}

void BuildFurniture(const ProvingGroundGeometry& g, Transform* parent) {
    auto world = ContentMaterials::World();
    const ProvingGroundPlan& p = g.plan;
    const PlanRect& s = p.strip;
    // The middle of the strip at the start line, from which gantry and pillars are both placed.
    Vector3 line{(s.minX + s.maxX) * 0.5f, 0.0f, p.startLineZ};
    GameObject* gantry = Ground(SceneKit::Drawn("StartGantry", parent, g.startGantry, {world}));
    gantry->transform().SetPosition(line);
    // Two more than the strip on either side: a strip 20 wide gives 24, so the pillars stand 12
    // from the middle, clear of the pavement.
    float span = s.maxX - s.minX + 4.0f;
    // Boxes 8.6 high centred at 4 reach from 0.3 below the ground to 8.3 above it, which leaves no
    // gap at the foot.
    for (int side = -1; side <= 1; side += 2)
        SceneKit::Box("Pillar", &gantry->transform(), line + Vector3{side * span * 0.5f, 4.0f, 0.0f},
                      Quaternion::identity(), {1.6f, 8.6f, 1.6f}, false);
    // Distance boards every 100 m down the strip's right side, facing the oncoming trucks.
    GameObject* boards = GameObject::Create("DistanceBoards", parent);
    // Made once and shared by the distance boards and the hinge bay's board.
    auto mesh = MeshBaker::ToMesh(g.marker, "DistanceBoard");
    // With 350 m from the start line to the strip's end the boards stand at 100, 200 and 300. One
    // that would fall exactly on the end is left out.
    for (int d = 100; p.startLineZ + d < s.maxZ; d += 100) {
        GameObject* board =
            Ground(SceneKit::Drawn("Board " + std::to_string(d), &boards->transform(), mesh, {world}));
        board->transform().SetPosition({s.maxX + 4.0f, 0.0f, p.startLineZ + d});
        GameObject* label = GameObject::Create("Label", &board->transform());
        // The label lies on the -z side, the one seen by a truck driving up the strip towards +z.
        label->transform().SetLocalPosition(
            {0.0f, ProvingGroundPieces::kBoardHeight, -ProvingGroundPieces::kBoardFace});
        auto* text = label->AddComponent<eng::TextMesh>();
        text->SetText(std::to_string(d));
        text->characterSize = 1.0f;
        text->SetColor({0.1f, 0.1f, 0.11f, 1.0f});
        // Post and board as one block: a truck that leaves the strip meets the board, not thin air.
        SceneKit::Box("Post", &board->transform(), board->transform().position() + Vector3{0.0f, 1.9f, 0.05f},
                      Quaternion::identity(), {2.8f, 3.8f, 0.3f}, false);
    }
    // The hinge trucks' bay: a board beside their start, facing a truck coming from the spawn.
    GameObject* bay = Ground(SceneKit::Drawn("HingeBay", parent, mesh, {world}));
    // Taking the bay's own height off again puts the board on the ground at 0, however high the
    // trucks' start point is set.
    bay->transform().SetPosition(p.hingeBay + Vector3{-7.0f, -p.hingeBay.y, 0.0f});
    GameObject* bayLabel = GameObject::Create("Label", &bay->transform());
    bayLabel->transform().SetLocalPosition({0.0f, ProvingGroundPieces::kBoardHeight, -ProvingGroundPieces::kBoardFace});
    auto* bayText = bayLabel->AddComponent<eng::TextMesh>();
    bayText->SetText("HINGE");
    bayText->characterSize = 0.6f;
    bayText->SetColor({1.0f, 0.55f, 0.12f, 1.0f});
    SceneKit::Box("Post", &bay->transform(), bay->transform().position() + Vector3{0.0f, 1.9f, 0.05f},
                  Quaternion::identity(), {2.8f, 3.8f, 0.3f}, false);
    GameObject* tower = Ground(SceneKit::Drawn("ControlTower", parent, g.tower, {world}));
    tower->transform().SetPosition(g.towerAt);
    GameObject* sign = GameObject::Create("Sign", &tower->transform());
    sign->transform().SetLocalPosition(
        {0.0f, ProvingGroundPieces::kSignHeight, -ProvingGroundPieces::kSignFace});
    auto* title = sign->AddComponent<eng::TextMesh>();
    title->SetText("PROVING GROUND");
    title->characterSize = 1.5f;
    title->fontSize = 96;
    title->SetColor({1.0f, 0.55f, 0.12f, 1.0f});
    Ground(SceneKit::Drawn("FloodlightMasts", parent, g.masts, {world}));
    // A couple of the site's own trucks parked behind the start.
    const char* parked[] = {"SideVehicles/Pickup", "SideVehicles/Hauler"};
    for (int k = 0; k < 2; ++k) {
        GameObject* tpl = eng::Resources::Load(parked[k]);
        // A template that cannot be loaded is skipped together with its block, and the rest of the
        // site is still built.
        if (!tpl) continue;
        // The two stand 9 and 16 beyond the strip's right edge, turned by -30 and -40 degrees, so
        // they do not look lined up.
        const Vector3 at{s.maxX + 9.0f + k * 7.0f, 0.0f, p.startLineZ - 22.0f};
        const Quaternion facing = Quaternion::Euler(0.0f, -30.0f - k * 10.0f, 0.0f);
        eng::Instantiate(*tpl, at, facing, parent);
        // Parked trucks have no physics of their own; a block keeps a driven truck out of them.
        SceneKit::Box("Parked", parent, at + Vector3{0.0f, 1.3f, 0.0f}, facing, {3.2f, 2.6f, 5.2f}, false);
    }
}

GameObject* Marker(const std::string& name, Transform* parent, Vector3 at,
                   Quaternion facing = Quaternion::identity()) {
    return SceneKit::Point(name, parent, at, facing);
}

// The places are worked out from the plan again rather than read off the built objects. Whoever
// changes how a piece is laid out in its mesh has to bring the matching point along here.
void PlacePoints(const ProvingGroundGeometry& g, ProvingGroundInfo& info, Transform* parent) {
    const ProvingGroundPlan& p = g.plan;
    const PlanRect& s = p.strip;
    float cx = (s.minX + s.maxX) * 0.5f;
    GameObject* points = GameObject::Create("Points", parent);
    Transform* t = &points->transform();
    info.spawnPoint = Marker("SpawnPoint", t, p.spawn);
    info.stripStart = Marker("StripStart", t, {cx, 0.0f, p.startLineZ});
    // Counted from the start line, not from the strip's near edge: a strip from -20 to 780 with
    // the line at 0 has a length of 780.
    info.stripLength = s.maxZ - p.startLineZ;
    info.stripWidth = s.maxX - s.minX;
    info.skidpadCentre = Marker("SkidpadCentre", t, p.skidpadCentre);
    info.skidpadRadius = p.skidpadRadius;
    // Inside the pad, left of its centre by 0.4 of the radius: 12 for a radius of 30.
    info.circleStart =
        Marker("CircleStart", t, p.skidpadCentre - Vector3{p.skidpadRadius * 0.4f, 0.0f, 0.0f});
    const SlopePlan& sl = p.slope;
    float run = ProvingGroundPieces::SlopeRun(sl);
    // A negative turn about x lifts the forward direction, so the marker on the slope points
    // uphill.
    Quaternion up = Quaternion::Euler(-sl.degrees, 0.0f, 0.0f);
    info.slopeFoot = Marker("SlopeFoot", t, {sl.x, 0.0f, sl.footZ});
    // Half the run and half the rise together give a point on the surface of an even incline.
    info.slopeMiddle = Marker("SlopeMiddle", t, {sl.x, sl.rise * 0.5f, sl.footZ + run * 0.5f}, up);
    info.slopeDegrees = sl.degrees;
    const JumpPlan& j = p.jump;
    // Leaves 60 of run-up before the foot of the jump.
    info.jumpApproach = Marker("JumpApproach", t, {j.x, 0.0f, j.footZ - 60.0f});
    info.jumpTakeoff = Marker("JumpTakeoff", t, {j.x, 0.0f, j.footZ});
    // Where the flat table ends, still at full height: a foot at 100, a take-off of 12 and a table
    // of 10 give 122.
    float landing = j.footZ + j.takeoffLength + j.tableLength;
    info.jumpLanding = Marker("JumpLanding", t, {j.x, j.height, landing});
    info.kicker = Marker("Kicker", t, {p.kicker.x, 0.0f, p.kicker.footZ});
    info.bumps = Marker("Bumps", t, {p.bumps.x, 0.0f, p.bumps.fromZ});
    // On the face that a truck coming up +z meets, half the thickness before the wall's centre,
    // and turned to look back at that truck.
    info.wall = Marker("Wall", t, {p.wall.centreX, 0.0f, p.wall.z - p.wall.thickness * 0.5f},
                       Quaternion::Euler(0.0f, 180.0f, 0.0f));
    info.hingeStart = Marker("HingeStart", t, p.hingeBay);
    info.route = SceneKit::Points("Route", parent, g.layout.waypoints());
    info.loopLength = g.layout.length();
}

// The profile the truck selection is kept in; made here when no earlier scene brought one (it
// takes up its instance slot when the scene wakes).
game::SaveUserData& EnsureProfile() {
    // A profile that is already there is used as it stands; only a new one is filled from the
    // catalogue.
    if (game::SaveUserData* existing = game::SaveUserData::instance) return *existing;
    GameObject* go = GameObject::Create("SaveUserData");
    auto* profile = go->AddComponent<game::SaveUserData>();
    FillCatalogue(*profile);
    // The new component itself is returned, because instance is not filled until the scene wakes.
    return *profile;
}

// Off the start and along under the test pieces, round through the skid pad to line up on the
// jump, over it, back to the strip, flat out up it, across the sand onto the loop road's east side,
// and then round the loop.
void PlanTour(ProvingGroundAutopilot& pilot, const ProvingGroundGeometry& g) {
    const ProvingGroundPlan& p = g.plan;
    const JumpPlan& j = p.jump;
    // Asked for at four points in a row, from the run-up to the middle of the table, so the truck
    // meets the take-off at one steady speed.
    const float jumpKmh = 68.0f;
    // The middle of the table: half its length past the end of the take-off.
    const float table = j.footZ + j.takeoffLength + j.tableLength * 0.5f;
    const float x = j.x;
    // The points are in driving order. Those written with x move sideways with the jump, but the
    // plain numbers fit the site as it is now and need checking whenever the plan changes.
    pilot.tour = {
        {{0, 0, 10}},
        {{-8, 0, 30}},
        {{-25, 0, 43}},
        {{-50, 0, 48}},
        {{-100, 0, 48}},
        {{-140, 0, 46}},
        {{-165, 0, 42}, 50.0f},
        {{-176, 0, 31}, 50.0f, true},
        {{-180, 0, 16}, 0.0f, true},
        {{-176, 0, 1}},
        {{-165, 0, -10}},
        {{-150, 0, -14}},
        {{-135, 0, -11}},
        {{-122, 0, -2}},
        {{x - 3, 0, 12}},
        {{x, 0, 26}},
        {{x, 0, 50}, jumpKmh},
        {{x, 0, 80}, jumpKmh},
        {{x, 0, j.footZ}, jumpKmh},
        {{x, j.height, table}, jumpKmh},
        {{x, 0, 175}},
        {{x, 0, 200}},
        {{x + 5, 0, 215}},
        {{x + 18, 0, 235}},
        {{x + 40, 0, 245}},
        {{-40, 0, 248}},
        {{-15, 0, 255}},
        {{-3, 0, 270}},
        {{0, 0, 290}},
        {{0, 0, 450}},
        {{0, 0, 700}},
        {{35, 0, 790}},
        {{80, 0, 870}},
        {{102, 0, 930}},
    };
    // Onto the loop where its east side runs north, past the tour's end.
    float eastX = -1e9f;
    // The easternmost control point stands for the x of the loop's east side.
    for (const Vector3& c : p.loop.controlPoints) eastX = std::max(eastX, c.x);
    const std::vector<TrackPoint>& route = g.layout.waypoints();
    size_t join = 0;
    float best = 1e9f;
    // Finds the waypoint nearest to a spot on the east side at z 990, which is 60 beyond the
    // tour's last point at 930, so the truck joins the loop ahead of itself and need not turn
    // back. Of two equally near the earlier one is kept.
    for (size_t i = 0; i < route.size(); ++i) {
        float d = Vector3::Distance(route[i].position, {eastX, 0.0f, 990.0f});
        if (d < best) best = d, join = i;
    }
    pilot.loop.clear();
    // Turns the route round so that it begins at the join: with 10 waypoints and a join at 7 the
    // order is 7, 8, 9, 0 and on to 6. An empty route skips the loop, so the modulo is not reached
    // with zero.
    for (size_t k = 0; k < route.size(); ++k)
        pilot.loop.push_back({route[(join + k) % route.size()].position});
    // Comes last, as it takes no arguments and has only the points stored in the pilot to work on.
    pilot.PlanSpeeds();
}

// From the hinge bay up the bump lane, round behind the slope, back down beside the jump and over it.
void PlanHingeTour(HingeTour& tour, const ProvingGroundGeometry& g) {
    const ProvingGroundPlan& p = g.plan;
    const float bx = p.hingeBay.x, jx = p.jump.x;
    // The middle of the gap between the jump's right edge and the slope's left edge: edges at -90
    // and -80 give -85. This holds only while the jump lies to the left of the slope.
    const float lane = (p.jump.x + p.jump.width * 0.5f + p.slope.x - p.slope.width * 0.5f) * 0.5f;
    // The far end of the landing; the last two stops lie 30 and 70 beyond it, so the truck has
    // straight ground to settle and slow down on.
    const float afterJump = p.jump.footZ + p.jump.takeoffLength + p.jump.tableLength + p.jump.landingLength;
    // Each speed applies on the way to its stop, so 45 km/h is the pace up to the foot of the jump
    // and 40 the pace over it.
    tour.stops = {
        {{bx, 0, 80}, 35.0f},     {{bx, 0, 200}, 25.0f},      {{bx - 12, 0, 232}, 25.0f},
        {{lane, 0, 238}, 25.0f},  {{lane, 0, 60}, 30.0f},     {{lane - 6, 0, 22}, 20.0f},
        {{jx - 6, 0, 14}, 20.0f}, {{jx, 0, 40}, 25.0f},       {{jx, 0, p.jump.footZ}, 45.0f},
        {{jx, 0, afterJump + 30.0f}, 40.0f}, {{jx, 0, afterJump + 70.0f}, 25.0f},
    };
}

void AddPlayer(ProvingGroundInfo& info, const ProvingGroundGeometry& g, bool autopilot, bool hinge) {
    const ProvingGroundPlan& p = g.plan;
    const game::SaveUserData& profile = EnsureProfile();
    // The hinge trucks begin at their own bay, and the selector below must be given the same place
    // as the camera.
    const Vector3 start = hinge ? p.hingeBay : p.spawn;
    GameObject* camera = SceneKit::MainCamera(start + Vector3{0.0f, 4.0f, -9.0f}, Quaternion::identity());
    auto* chase = camera->AddComponent<game::CarFollowCamera>();
    // The on-screen controls, shown on a touch screen only.
    DriveControlsLayout::BuildCarControls();
    BoostBar::Build();
    GameObject* driver = GameObject::Create("TruckSelector");
    auto* selector = driver->AddComponent<TruckSelector>();
    selector->spawnPosition = hinge ? p.hingeBay : p.spawn;
    selector->spawnRotation = Quaternion::identity();
    selector->hinge = hinge;
    // Refs and not plain pointers, because the callback outlives this function and the objects may
    // be gone when it runs.
    eng::Ref<game::CarFollowCamera> follow(chase);
    eng::Ref<ProvingGroundInfo> site(info);
    // At most one driver is made below; a Ref that is not filled stays empty and the callback
    // passes over it.
    eng::Ref<ProvingGroundAutopilot> pilot;
    eng::Ref<TracksideCamera> trackside;
    eng::Ref<HingeTour> tour;
    // The hinge truck is driven by HingeTour, which writes the inputs of a MonsterTruckController;
    // the other trucks get the autopilot and, with it, the trackside camera.
    if (autopilot && hinge) {
        tour = GameObject::Create("HingeTour")->AddComponent<HingeTour>();
        PlanHingeTour(*tour, g);
    } else if (autopilot) {
        pilot = GameObject::Create("Autopilot")->AddComponent<ProvingGroundAutopilot>();
        PlanTour(*pilot, g);
        // The jump seen side on, the truck against the sky.
        auto* cuts = camera->AddComponent<TracksideCamera>();
        const JumpPlan& j = p.jump;
        const float table = j.footZ + j.takeoffLength + j.tableLength * 0.5f;
        // The first point is 24 to the right of the jump, 5 up and 6 short of the middle of the
        // table; the second is that middle, at ground height.
        cuts->spots.push_back({{j.x + 24.0f, 5.0f, table - 6.0f}, {j.x, 0.0f, table}, 26.0f});
        cuts->follow = chase;
        trackside = cuts;
    }
    // Captures the Refs by value, since the locals are gone after this function returns. Each one
    // is tested before use, as its object may not have been made or may have been destroyed.
    selector->onSpawned = [follow, site, pilot, trackside, tour](GameObject& truck) {
        // HingeTour does nothing while its truck is empty, so it waits until this line has run.
        if (HingeTour* h = tour.get()) h->truck = truck.GetComponent<game::MonsterTruckController>();
        if (TracksideCamera* t = trackside.get()) t->target = &truck.transform();
        if (game::CarFollowCamera* c = follow.get()) {
            c->target = &truck.transform();
            // Must follow the new target, so that the camera is placed by this truck and not by
            // the one before.
            c->Snap();
        }
        if (ProvingGroundInfo* s = site.get()) s->player = &truck;
        if (ProvingGroundAutopilot* a = pilot.get()) a->truck = &truck;
    };
    // Holds the saved choice to 0 up to kTrucks - 1, so a stored number beyond the list picks the
    // last truck. It stands at the end because the callback has to be in place before a truck is
    // asked for.
    selector->Select(std::clamp(profile.getSelectedCar(), 0, TruckSelector::kTrucks - 1));
}

}  // namespace

ProvingGroundInfo* ProvingGround::Build(const ProvingGroundPlan& plan, Options options) {
    ProvingGroundGeometry g(plan);
    // Tested before the first object is made, so a failure leaves the scene as it was. Callers
    // have to allow for the null.
    if (!g.layout.valid()) {
        eng::Log::Error("The Proving Ground's loop road has no centreline to build");
        return nullptr;
    }
    GameObject* root = GameObject::Create("ProvingGround");
    auto* info = root->AddComponent<ProvingGroundInfo>();
    GameObject* env = Ground(GameObject::Create("Environment", &root->transform()));
    BuildLand(g, &env->transform());
    SceneSurfaces::Build(&env->transform());
    BuildPavement(g, &env->transform());
    BuildPieces(g, &env->transform());
    BuildFurniture(g, &env->transform());
    SceneKit::Lighting(g.palette, &root->transform());
    PlacePoints(g, *info, &root->transform());
    // The player trucks read pause and respawn through it, also while the drive test drives them.
    if (!game::InputManager::instance) GameObject::Create("InputManager")->AddComponent<game::InputManager>();
    // Without a player the scene still needs a view, so a fixed camera is set to the left of the
    // spawn, 25 up and 40 back, looking down across the site.
    if (options.player)
        AddPlayer(*info, g, options.autopilot, options.hinge);
    else
        SceneKit::MainCamera(plan.spawn + Vector3{-30.0f, 25.0f, -40.0f},
                             Quaternion::Euler(25.0f, 35.0f, 0.0f));
    return info;
}

void ProvingGround::Register() {
    // The plan is asked for again whenever the builder runs, so no plan has to be kept alive
    // between loads. The empty braces leave the options at their defaults.
    eng::SceneManager::Register(ProvingGroundPlan::Default().sceneName,
                                [](eng::Scene&) { Build(ProvingGroundPlan::Default(), {}); });
}

}  // namespace content
