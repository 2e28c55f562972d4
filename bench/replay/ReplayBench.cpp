// What the replay costs: taking eight trucks' states in one physics step (the step itself is not
// timed; the figure is ns_per_racer_step), and jumping to any frame of a five-minute race of eight
// trucks, as a drag on the replay bar does (the time per iteration).
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/race/Statistics.h"
#include "game/replay/ReplayManager.h"
#include "game/replay/ReplayRecorder.h"
#include "game/vehicles/VehicleDrive.h"
#include "tests/support/rigs/GroundRig.h"
#include "tests/support/rigs/WheelTruckRig.h"

namespace {

using namespace eng;

constexpr int kTrucks = 8;

struct InputsOnly : game::VehicleDrive {
    float speed() const override { return 0; }
    float topSpeed() const override { return 0; }
    int currentGear() const override { return 1; }
};

// Flat ground, eight racing trucks and the replay.
game::ReplayManager* BuildScene(Engine& engine, std::vector<game::Statistics*>& racers) {
    game::ReplayManager* replay = nullptr;
    engine.LoadSceneNow("Bench", [&](Scene&) {
        test::rigs::BuildFlatGround(400.0f, 400.0f);
        replay = GameObject::Create("Replay")->AddComponent<game::ReplayManager>();
        for (int i = 0; i < kTrucks; ++i) {
            test::rigs::WheelTruckPlan plan;
            plan.name = "Truck" + std::to_string(i);
            plan.position = {6.0f * static_cast<float>(i), 0.9f, 0.0f};
            GameObject* truck = test::rigs::BuildWheelTruck(plan).root;
            truck->AddComponent<InputsOnly>()->throttle = 0.5f;
            racers.push_back(truck->AddComponent<game::Statistics>());
        }
    });
    engine.RunFrames(5, 0.02);
    return replay;
}

void BM_Record8(benchmark::State& state) {
    Log::SetQuiet(true);
    Engine engine;
    std::vector<game::Statistics*> racers;
    game::ReplayManager* replay = BuildScene(engine, racers);
    replay->GetRacersAndStartRecording(racers);
    auto* recorder = replay->GetComponent<game::ReplayRecorder>();
    for (auto _ : state) {
        recorder->FixedUpdate();  // one step's record of every truck
        if (replay->GetTotalFrames() >= game::ReplayManager::kMaxFrames - 1) {
            state.PauseTiming();
            replay->StopRecording();
            replay->GetRacersAndStartRecording(racers);
            state.ResumeTiming();
        }
    }
    // Seconds per racer and step (shown as e.g. "120n": 120 ns).
    state.counters["per_racer_step"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kTrucks,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Record8);

void BM_Seek5min(benchmark::State& state) {
    Log::SetQuiet(true);
    Engine engine;
    std::vector<game::Statistics*> racers;
    game::ReplayManager* replay = BuildScene(engine, racers);
    constexpr int kFrames = 5 * 60 * 50;
    replay->GetRacersAndStartRecording(racers);
    for (size_t i = 0; i < replay->racers.size(); ++i) {
        auto& states = replay->racers[i].vehicleState;
        states.clear();
        for (int f = 0; f < kFrames; ++f) {
            game::VehicleState s;
            s.Position = {6.0f * static_cast<float>(i), 0.9f, 0.2f * static_cast<float>(f % 1000)};
            s.Velocity = {0, 0, 10};
            s.Throttle = 1;
            states.push_back(s);
        }
    }
    replay->StopRecording();
    replay->ViewReplay();
    replay->SetRate(0);  // a drag on the bar holds the picture
    std::mt19937 random(7);
    std::uniform_int_distribution<int> frame(0, kFrames - 1);
    for (auto _ : state) replay->Seek(frame(random));
}
BENCHMARK(BM_Seek5min)->Unit(benchmark::kMicrosecond);

}  // namespace
