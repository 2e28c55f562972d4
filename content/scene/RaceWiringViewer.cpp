#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "content/scene/RaceVehicleChoice.h"
#include "content/scene/RaceWiring.h"
#include "content/scene/ReplayCommandLine.h"
#include "engine/app/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Format.h"
#include "game/hud/ReplayScreenControls.h"
#include "game/replay/ReplayManager.h"

namespace content {

namespace {

// Hands the watched replay to the race's replay manager while the scene wakes, before the race
// spawns its racers (their spawn then gives way to the playback).
class WatchedReplay : public eng::Behaviour {
public:
    const game::ReplayData* data = nullptr;
    void Awake() override {
        auto* replay = eng::GameObject::FindObjectOfType<game::ReplayManager>();
        if (!replay) {
            eng::Log::Error("No replay manager in this race; the replay cannot be shown");
            return;
        }
        if (data) replay->LoadRecording(*data);
    }
};

// --save-replay: once the recording has stopped with frames in it (the player's finish or
// knock-out), the replay goes to the file, once. A file that could not be written fails the run;
// it runs last in the frame, so that a run ended in the same frame still ends with that status.
class ReplaySaver : public eng::Behaviour {
public:
    static constexpr int executionOrder = 1000;
    std::filesystem::path file;
    void Update() override {
        if (failed_) eng::Application::Quit(1);
        if (done_) return;
        const game::ReplayManager* replay = game::ReplayManager::instance;
        if (!replay || replay->replayState == game::ReplayManager::ReplayState::Recording ||
            replay->TotalFrames() <= 0)
            return;
        done_ = true;
        std::string why;
        if (!game::ReplayFile::Save(file, replay->Snapshot(), game::ReplayFile::Kind::Replay, why)) {
            eng::Log::Error("Replay not saved: " + why);
            failed_ = true;
            eng::Application::Quit(1);
            return;
        }
        std::error_code ec;
        const auto bytes = std::filesystem::file_size(file, ec);
        eng::Log::Info("Replay saved: " + file.string() + " (" + std::to_string(bytes) + " bytes)");
    }
    void OnDestroy() override {
        if (!done_) eng::Log::Warning("Replay not saved: the player's race was not over");
    }

private:
    bool done_ = false, failed_ = false;
};

void CollectDescendants(const eng::Transform& holder, std::vector<eng::Transform*>& out) {
    for (eng::Transform* child : holder.children()) {
        out.push_back(child);
        CollectDescendants(*child, out);
    }
}

// The order the grid should be filled in so that every racer starts in the slot nearest to where
// it stood in the recording: then the race builds each one from its own template. Closest pairs
// first; racers beyond the grid's slots come last.
std::vector<size_t> GridOrder(const game::ReplayData& data, const game::RaceManager& manager) {
    std::vector<eng::Transform*> slots;
    if (manager.spawnpointContainer) CollectDescendants(manager.spawnpointContainer->transform(), slots);
    const size_t racers = data.header.racers.size();
    struct Pair {
        float distance;
        size_t racer, slot;
    };
    std::vector<Pair> pairs;
    for (size_t r = 0; r < racers; ++r) {
        if (data.states[r].empty()) continue;
        for (size_t s = 0; s < slots.size(); ++s)
            pairs.push_back(
                {eng::Vector3::Distance(data.states[r].front().Position, slots[s]->position()), r, s});
    }
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const Pair& a, const Pair& b) { return a.distance < b.distance; });
    std::vector<size_t> slotOf(racers, slots.size() + racers);
    std::vector<bool> slotTaken(slots.size(), false);
    for (const Pair& p : pairs) {
        if (slotOf[p.racer] < slots.size() || slotTaken[p.slot]) continue;
        slotOf[p.racer] = p.slot;
        slotTaken[p.slot] = true;
    }
    std::vector<size_t> order(racers);
    for (size_t r = 0; r < racers; ++r) order[r] = r;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return slotOf[a] < slotOf[b]; });
    return order;
}

// The race as it was recorded: its type, laps and field, each racer from its own template, nothing
// read from or written to the stored race settings, no countdown and no grid camera.
void SetUpRecordedRace(const game::ReplayData& data, game::RaceManager& manager) {
    using RaceType = game::RaceManager::RaceType;
    const auto type = static_cast<RaceType>(data.header.raceType);
    // A time trial would start its own flying lap; the rules of the race matter little here.
    manager.raceType = type == RaceType::TimeTrial ? RaceType::Circuit : type;
    manager.totalLaps = std::max(1, data.header.laps);
    manager.totalRacers = static_cast<int>(data.header.racers.size());
    manager.loadRacePreferences = false;
    manager.showStartingGrid = false;
    manager.autoStartReplay = false;
    manager.enableGhostVehicle = false;
    manager.assignAiRacerNames = false;
    manager.aiSpawnType = game::RaceManager::AISpawnType::Order;
    manager.allowDuplicateRacers = true;
    manager.playerSpawnPosition = game::RaceManager::PlayerSpawnPosition::Selected;
    manager.opponentCars.clear();
    const std::vector<size_t> order = GridOrder(data, manager);
    for (size_t k = 0; k < order.size(); ++k) {
        const game::ReplayHeader::Entry& e = data.header.racers[order[k]];
        eng::GameObject* vehicle = eng::Resources::Load(e.templateName);
        if (e.player) {
            manager.playerCar = vehicle;
            manager.playerStartRank = static_cast<int>(k) + 1;
        } else {
            manager.opponentCars.emplace_back(vehicle);
        }
    }
    // The truck chosen on the command line gives way to the recorded one.
    if (auto* choice = manager.gameObject().GetComponent<RaceVehicleChoice>()) choice->playerCar = nullptr;
}

}  // namespace

void RaceWiring::Viewer(game::RaceManager& manager) {
    const game::ReplayData* data = ReplayCommandLine::Watched();
    const eng::Scene* scene = manager.gameObject().scene();
    if (!data || !scene || scene->name() != eng::SceneManager::Resolve(data->header.track)) {
        if (!ReplayCommandLine::SaveTarget().empty())
            eng::GameObject::Create("ReplaySaver")->AddComponent<ReplaySaver>()->file =
                ReplayCommandLine::SaveTarget();
        return;
    }
    SetUpRecordedRace(*data, manager);
    const game::ReplayHeader& h = data->header;
    eng::Log::Info("Watching a replay: " + h.track + ", " + std::to_string(h.racers.size()) + " racers, " +
                   eng::Format::Fixed(h.frames * h.fixedStep, 1) + " s");
    eng::GameObject* viewer = eng::GameObject::Create("ReplayViewer");
    viewer->AddComponent<WatchedReplay>()->data = data;
    auto* controls = viewer->AddComponent<game::ReplayScreenControls>();
    controls->viewerKeys = true;
    controls->quit = [] { eng::Application::Quit(0); };
}

}  // namespace content
