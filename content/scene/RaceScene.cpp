#include "content/scene/RaceScene.h"

#include <algorithm>
#include <vector>

#include "content/catalogue/Catalogue.h"
#include "content/hud/BoostBar.h"
#include "content/hud/DriveControlsLayout.h"
#include "content/hud/HudMetrics.h"
#include "content/hud/RaceHudLayout.h"
#include "content/hud/RaceSoundSetup.h"
#include "content/hud/RacerLabelTemplates.h"
#include "content/scene/MinimapMarkers.h"
#include "content/scene/RaceCameraRig.h"
#include "content/scene/RaceCommandLine.h"
#include "content/scene/RaceVehicleChoice.h"
#include "content/scene/RaceWiring.h"
#include "content/scene/TrackInfo.h"
#include "content/tracks/TrackLayout.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "game/ai/Brakezone.h"
#include "game/hud/RaceHistory.h"
#include "game/profile/SaveUserData.h"
#include "game/race/DataLoader.h"
#include "game/race/RaceManager.h"
#include "game/race/RankManager.h"
#include "game/race/route/WaypointCircuit.h"
#include "game/race/track/Checkpoint.h"
#include "game/race/track/CheckpointContainer.h"
#include "game/race/track/SpawnpointContainer.h"
#include "game/cameras/PlayerCamera.h"
#include "game/vehicles/InputManager.h"
#include "game/vehicles/Motorbike_Controller.h"

namespace content {

using eng::GameObject;
using eng::Vector3;

namespace {

// About 65 km/h on average: a checkpoint race is winnable without being a stroll.
constexpr float kClockPace = 18.0f;

// Distance along the route of the waypoint nearest to p.
float RouteDistanceOf(const std::vector<Vector3>& points, const std::vector<float>& along, Vector3 p) {
    size_t best = 0;
    float bestSq = 1e30f;
    for (size_t i = 0; i < points.size(); ++i) {
        const float sq = (points[i] - p).sqrMagnitude();
        if (sq < bestSq) {
            bestSq = sq;
            best = i;
        }
    }
    return points.empty() ? 0.0f : along[best];
}

void WireGates(TrackInfo& info, game::RaceManager& manager) {
    std::vector<Vector3> points;
    std::vector<float> along;
    float total = 0.0f;
    if (GameObject* route = info.pathContainer.get())
        for (eng::Transform* w : route->transform().children()) {
            if (!points.empty()) total += Vector3::Distance(points.back(), w->position());
            points.push_back(w->position());
            along.push_back(total);
        }
    const float lap = info.lapLength > 0.0f ? info.lapLength : total;
    std::vector<float> at;
    for (const TrackInfo::Gate& g : info.gates)
        at.push_back(g.gate ? RouteDistanceOf(points, along, g.gate->transform().position()) : 0.0f);
    float firstTime = -1.0f;
    for (size_t i = 0; i < info.gates.size(); ++i) {
        GameObject* gate = info.gates[i].gate.get();
        if (!gate) continue;
        auto* checkpoint = gate->AddComponent<game::Checkpoint>();
        const bool trap = info.gates[i].kind == TrackInfo::GateKind::SpeedTrap;
        checkpoint->checkpointType = trap ? game::Checkpoint::CheckpointType::Speedtrap
                                          : game::Checkpoint::CheckpointType::TimeCheckpoint;
        if (trap) continue;
        // Time to the next time gate, or round to the line.
        float next = lap;
        for (size_t j = i + 1; j < info.gates.size(); ++j)
            if (info.gates[j].kind == TrackInfo::GateKind::TimeCheckpoint) {
                next = at[j];
                break;
            }
        checkpoint->timeToAdd = std::max(5.0f, (next - at[i]) / kClockPace + 3.0f);
        if (firstTime < 0.0f) firstTime = at[i];
    }
    // From the back of the grid to the first gate.
    manager.initialCheckpointTime = ((firstTime < 0.0f ? lap : firstTime) + 40.0f) / kClockPace + 5.0f;
}

// A racer's progress marker runs about 20 m ahead of it and must meet the first waypoint, on the
// line, within 10 m, or the first lap would need a second time round. The grid is pulled back so
// that even pole position starts far enough behind the line.
constexpr float kGridBack = 12.0f;

void PullGridBack(GameObject& grid, const TrackPlan& plan) {
    const TrackLayout layout(plan);
    const auto& points = layout.gridSlots();
    const auto& slots = grid.transform().children();
    for (size_t k = 0; k < slots.size() && k < points.size(); ++k) {
        const RoadSample here = layout.SampleAt(points[k].distance);
        const float lateral = Vector3::Dot(points[k].position - here.centre, here.right);
        const float lift = points[k].position.y - here.SurfaceAt(lateral).y;
        const float d = points[k].distance - kGridBack;
        const RoadSample back = layout.SampleAt(d);
        slots[k]->SetPositionAndRotation(back.SurfaceAt(lateral) + Vector3::up() * lift,
                                         layout.RotationAt(d));
    }
}

}  // namespace

void RaceScene::Wire(TrackInfo& info, const TrackPlan& plan) {
    if (!game::SaveUserData::instance) {
        GameObject* go = GameObject::Create("SaveUserData");
        FillCatalogue(*go->AddComponent<game::SaveUserData>());
    }
    if (GameObject* route = info.pathContainer.get()) route->AddComponent<game::WaypointCircuit>();
    if (GameObject* grid = info.spawnpointContainer.get()) {
        PullGridBack(*grid, plan);
        auto* container = grid->AddComponent<game::SpawnpointContainer>();
        for (eng::Transform* slot : grid->transform().children())
            container->spawnpoints.emplace_back(&slot->gameObject());
    }
    if (GameObject* gates = info.checkpointContainer.get()) gates->AddComponent<game::CheckpointContainer>();
    // The opponents slow to each zone's speed before the sharp bends.
    for (const TrackInfo::Zone& z : info.brakeZones)
        if (GameObject* zone = z.zone.get()) zone->AddComponent<game::Brakezone>()->targetSpeed = z.targetSpeed;

    // What the player sees: the HUD and the race screens (their RaceUI runs before the manager),
    // the on-screen controls on a touch screen, and the boost bar under the minimap.
    RaceHudLayout::Build();
    GameObject::Create("RaceHistory")->AddComponent<game::RaceHistory>();  // the result charts' record
    DriveControlsLayout::BuildCarControls();
    BoostBar::Build(HudMetrics::kBoostTop);
    RaceSoundSetup::Build();  // before the manager: the race asks it when to start the music
    GameObject* holder = GameObject::Create("RaceManager");
    auto* manager = holder->AddComponent<game::RaceManager>();
    holder->AddComponent<game::DataLoader>();
    manager->pathContainer = info.pathContainer;
    manager->spawnpointContainer = info.spawnpointContainer;
    manager->checkpointContainer = info.checkpointContainer;
    manager->timeTrialStartPoint = info.timeTrialStartPoint;
    manager->playerCar = eng::Resources::Load("PlayerVehicles/Buggy0");
    const std::string vehicle = RaceCommandLine::PlayerTemplate(eng::Application::options());
    GameObject* chosen = vehicle.empty() ? nullptr : eng::Resources::Load(vehicle);
    if (chosen) holder->AddComponent<RaceVehicleChoice>()->playerCar = chosen;
    for (int i = 0; i < 4; ++i)
        manager->opponentCars.emplace_back(eng::Resources::Load("AIVehicles/Buggy" + std::to_string(i)));
    manager->loadRacePreferences = true;
    manager->totalRacers = 8;
    manager->totalLaps = 3;
    manager->raceType = game::RaceManager::RaceType::Circuit;
    manager->showStartingGrid = startingGrid;
    const std::pair<int, int> pays[] = {{1500, 3}, {900, 2}, {500, 1}, {150, 0},
                                        {150, 0},  {150, 0}, {150, 0}, {150, 0}};
    for (auto [coins, trophies] : pays) {
        game::RaceManager::RaceRewards r;
        r.currency = coins;
        r.trophies = trophies;
        manager->raceRewards.push_back(r);
    }
    WireGates(info, *manager);
    RaceWiring::Viewer(*manager);  // a replay being watched sets up the race it recorded
    RaceWiring::Replay(*holder, *manager);
    RaceWiring::Ghost(*manager);
    RaceWiring::Drift(*manager);
    GameObject::Create("RankManager")->AddComponent<game::RankManager>();

    if (!game::InputManager::instance) GameObject::Create("InputManager")->AddComponent<game::InputManager>();
    game::PlayerCamera* chase = RaceCameraRig::Build(info);
    // The racers' name tags, and their arrows on the map in place of the map's own.
    const RacerLabelTemplates labels = RacerLabelTemplates::Build();
    manager->racerName = labels.racerName;
    manager->playerPointer = labels.playerPointer;
    manager->opponentPointer = labels.opponentPointer;
    if (auto* map = GameObject::FindObjectOfType<MinimapMarkers>(true)) {
        map->drawRacerArrows = false;
        const GameObject* grid = info.spawnpointContainer.get();
        const auto* slots = grid ? &grid->transform().children() : nullptr;
        const float ground = slots && !slots->empty() ? slots->front()->position().y : 0.0f;
        labels.FitToMap(map->planeHeight, ground, map->mapWidth);
    }
    if (chase && chosen && chosen->GetComponent<game::Motorbike_Controller>()) {  // closer in on the small bike
        chase->distance = 3.5f;
        chase->height = 1.8f;
        chase->lookAtHeight = 1.0f;
    }
    RaceWiring::Screens();  // last: it adds to the panels the HUD built
}

}  // namespace content
