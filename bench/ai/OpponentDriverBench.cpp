// The opponent driver's cost per racer and frame on "Track # 1" with eight trucks under way: its
// seven sensor rays and stuck check (the frame work) and its navigation and inputs (the physics
// step work), run straight after a real frame set the frame time. The figure to watch is
// per_racer, in microseconds.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/RaceUnderWay.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/store/PreferenceStore.h"
#include "game/ai/OpponentControl.h"
#include "game/race/Statistics.h"

namespace {

using namespace eng;

void BM_OpponentDriverPerFrame(benchmark::State& state) {
    Log::SetQuiet(true);
    Engine engine;
    benchrace::StartRace(engine, 8.0, 10.0);
    std::vector<game::OpponentControl*> drivers;
    GameObject::FindObjectsOfType(drivers);
    for (auto _ : state) {
        for (game::OpponentControl* d : drivers) {
            d->Update();
            d->FixedUpdate();
        }
    }
    benchrace::Report(state, static_cast<int>(drivers.size()));
    PreferenceStore::Close();
}
BENCHMARK(BM_OpponentDriverPerFrame)->Unit(benchmark::kMicrosecond);

void BM_SensorRays(benchmark::State& state) {
    Log::SetQuiet(true);
    Engine engine;
    benchrace::StartRace(engine, 8.0, 10.0);
    std::vector<game::OpponentControl*> drivers;
    GameObject::FindObjectsOfType(drivers);
    for (auto _ : state)
        for (game::OpponentControl* d : drivers) d->Sensors();
    benchrace::Report(state, static_cast<int>(drivers.size()));
    PreferenceStore::Close();
}
BENCHMARK(BM_SensorRays)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

void BM_Navigation(benchmark::State& state) {
    eng::Log::SetQuiet(true);
    eng::Engine engine;
    benchrace::StartRace(engine, 8.0, 10.0);
    std::vector<game::OpponentControl*> drivers;
    eng::GameObject::FindObjectsOfType(drivers);
    for (auto _ : state)
        for (game::OpponentControl* d : drivers) d->FixedUpdate();
    benchrace::Report(state, static_cast<int>(drivers.size()));
    eng::PreferenceStore::Close();
}
BENCHMARK(BM_Navigation)->Unit(benchmark::kMicrosecond);

}  // namespace
