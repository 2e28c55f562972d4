// The race logic's cost per racer and frame: the progress trackers, the racers' statistics and the
// standings of an eight-truck race on "Track # 1", run straight after a real frame set the frame
// time; and, for reference, a whole frame of that race with the trucks' physics. The figure to
// watch is per_racer.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/RaceUnderWay.h"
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

void BM_RaceLogicPerFrame(benchmark::State& state) {
    Log::SetQuiet(true);
    Engine engine;
    benchrace::StartRace(engine, 12.0, 5.0);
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
    benchrace::Report(state, static_cast<int>(stats.size()));
    PreferenceStore::Close();
}
BENCHMARK(BM_RaceLogicPerFrame)->Unit(benchmark::kMicrosecond);

void BM_WholeRaceFrame(benchmark::State& state) {
    Log::SetQuiet(true);
    Engine engine;
    benchrace::StartRace(engine, 12.0, 5.0);
    std::vector<game::Statistics*> stats;
    GameObject::FindObjectsOfType(stats);
    for (auto _ : state) engine.Frame(1.0 / 60.0);
    benchrace::Report(state, static_cast<int>(stats.size()));
    PreferenceStore::Close();
}
BENCHMARK(BM_WholeRaceFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
