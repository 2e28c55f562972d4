// The opponent driver's cost per racer and frame on "Track # 1" with eight trucks under way: its
// seven sensor rays and stuck check (the frame work) and its navigation and inputs (the physics
// step work), run straight after a real frame set the frame time. The figure to watch is
// per_racer, in microseconds.
#include <benchmark/benchmark.h>

#include <vector>

#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/store/PreferenceStore.h"
#include "game/ai/OpponentControl.h"
#include "game/race/Statistics.h"

namespace {

using namespace eng;

void Report(benchmark::State& state, int racers) {
    state.counters["racers"] = racers;
    state.counters["per_racer"] =
        benchmark::Counter(static_cast<double>(racers),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void StartRace(Engine& engine) {
    PreferenceStore::OpenInMemory();
    content::RegisterScenes();
    engine.LoadSceneNow("Track # 1");
    engine.RunSeconds(8.0, 1.0 / 60.0);
    std::vector<game::Statistics*> racers;
    GameObject::FindObjectsOfType(racers);
    for (game::Statistics* s : racers)
        if (s->isPlayer()) s->AIMode();
    // Into the first lap, with the pack still close together.
    engine.RunSeconds(10.0, 1.0 / 60.0);
}

void BM_OpponentDriverPerFrame(benchmark::State& state) {
    Log::SetQuiet(true);
    Engine engine;
    StartRace(engine);
    std::vector<game::OpponentControl*> drivers;
    GameObject::FindObjectsOfType(drivers);
    for (auto _ : state) {
        for (game::OpponentControl* d : drivers) {
            d->Update();
            d->FixedUpdate();
        }
    }
    Report(state, static_cast<int>(drivers.size()));
    PreferenceStore::Close();
}
BENCHMARK(BM_OpponentDriverPerFrame)->Unit(benchmark::kMicrosecond);

void BM_SensorRays(benchmark::State& state) {
    Log::SetQuiet(true);
    Engine engine;
    StartRace(engine);
    std::vector<game::OpponentControl*> drivers;
    GameObject::FindObjectsOfType(drivers);
    for (auto _ : state)
        for (game::OpponentControl* d : drivers) d->Sensors();
    Report(state, static_cast<int>(drivers.size()));
    PreferenceStore::Close();
}
BENCHMARK(BM_SensorRays)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

void BM_Navigation(benchmark::State& state) {
    eng::Log::SetQuiet(true);
    eng::Engine engine;
    StartRace(engine);
    std::vector<game::OpponentControl*> drivers;
    eng::GameObject::FindObjectsOfType(drivers);
    for (auto _ : state)
        for (game::OpponentControl* d : drivers) d->FixedUpdate();
    Report(state, static_cast<int>(drivers.size()));
    eng::PreferenceStore::Close();
}
BENCHMARK(BM_Navigation)->Unit(benchmark::kMicrosecond);

}  // namespace
