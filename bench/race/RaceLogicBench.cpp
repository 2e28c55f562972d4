// The race logic's cost per racer and frame: the progress trackers, the racers' statistics and the
// standings of an eight-truck race on "Track # 1", run straight after a real frame set the frame
// time; and, for reference, a whole frame of that race with the trucks' physics. The figure to
// watch is per_racer.
#include <benchmark/benchmark.h>

#include <vector>

#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/store/PreferenceStore.h"
#include "game/race/ProgressTracker.h"
#include "game/race/RaceManager.h"
#include "game/race/RankManager.h"
#include "game/race/Statistics.h"

namespace {

using namespace eng;

void Report(benchmark::State& state, int racers) {
    state.counters["racers"] = racers;
    state.counters["per_racer"] =
        benchmark::Counter(static_cast<double>(racers),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A race under way: the countdown is over and every truck is rolling.
void StartRace(Engine& engine) {
    PreferenceStore::OpenInMemory();
    content::RegisterScenes();
    engine.LoadSceneNow("Track # 1");
    engine.RunSeconds(12.0, 1.0 / 60.0);
    std::vector<game::Statistics*> racers;
    GameObject::FindObjectsOfType(racers);
    for (game::Statistics* s : racers)
        if (s->isPlayer()) s->AIMode();
    engine.RunSeconds(5.0, 1.0 / 60.0);
}

void BM_RaceLogicPerFrame(benchmark::State& state) {
    Log::SetQuiet(true);
    Engine engine;
    StartRace(engine);
    std::vector<game::Statistics*> stats;
    std::vector<game::ProgressTracker*> trackers;
    GameObject::FindObjectsOfType(stats);
    GameObject::FindObjectsOfType(trackers);
    game::RankManager* ranks = game::RankManager::instance;
    for (auto _ : state) {
        for (game::ProgressTracker* t : trackers) t->Update();
        for (game::Statistics* s : stats) s->Update();
        ranks->Update();
    }
    Report(state, static_cast<int>(stats.size()));
    PreferenceStore::Close();
}
BENCHMARK(BM_RaceLogicPerFrame)->Unit(benchmark::kMicrosecond);

void BM_WholeRaceFrame(benchmark::State& state) {
    Log::SetQuiet(true);
    Engine engine;
    StartRace(engine);
    std::vector<game::Statistics*> stats;
    GameObject::FindObjectsOfType(stats);
    for (auto _ : state) engine.Frame(1.0 / 60.0);
    Report(state, static_cast<int>(stats.size()));
    PreferenceStore::Close();
}
BENCHMARK(BM_WholeRaceFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
