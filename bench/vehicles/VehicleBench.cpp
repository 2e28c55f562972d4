// The car drive's cost: one fixed step of the whole world (the drives, their wheels and the
// physics step) with a number of driven trucks, on flat box ground and on "Track # 1" with the
// trucks' own driver following the route; and the drives' own work alone. The figure to watch is
// per_truck.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "content/Scenes.h"
#include "content/scene/TrackInfo.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/physics/Rigidbody.h"
#include "game/vehicles/CarAI.h"
#include "game/vehicles/CarDrive.h"
#include "tests/support/rigs/GroundRig.h"

namespace {

using namespace eng;
using game::CarAI;
using game::CarDrive;

// Holds every truck near 15 m/s on a steady turn through its four inputs.
struct CircleDriver : Behaviour {
    std::vector<Ref<CarDrive>> drives;
    void FixedUpdate() override {
        for (const Ref<CarDrive>& ref : drives)
            if (CarDrive* d = ref.get()) {
                d->throttle = d->forwardSpeed() < 15.0f ? 0.8f : 0.0f;
                d->brake = 0.0f;
                d->steer = 0.35f;
            }
    }
};

CarDrive* Spawn(int index, Vector3 at, Quaternion rotation) {
    const GameObject* original = Resources::Load("PlayerVehicles/Buggy" + std::to_string(index % 6));
    GameObject* truck = Instantiate(*original, at + Vector3{0.0f, 0.3f, 0.0f}, rotation);
    truck->SetTag("Opponent");
    auto* drive = truck->GetComponent<CarDrive>();
    drive->externallyControlled = true;
    drive->canBeControlled = true;
    return drive;
}

void Report(benchmark::State& state, int trucks) {
    state.counters["trucks"] = trucks;
    // Seconds of one step per truck (printed with an SI prefix: 3.4u is 3.4 microseconds).
    state.counters["per_truck"] = benchmark::Counter(
        static_cast<double>(trucks), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_DrivenTrucksOnFlatGround(benchmark::State& state) {
    Log::SetQuiet(true);
    content::RegisterScenes();
    const int trucks = static_cast<int>(state.range(0));
    Engine engine;
    engine.LoadSceneNow("Flat", [&](Scene&) {
        test::rigs::BuildFlatGround(2000.0f, 2000.0f);
        auto* driver = GameObject::Create("Driver")->AddComponent<CircleDriver>();
        for (int i = 0; i < trucks; ++i)
            driver->drives.emplace_back(Spawn(i, {(i % 10) * 60.0f - 270.0f, 0.0f, (i / 10) * 60.0f - 270.0f}, {}));
    });
    engine.RunFrames(150, 0.02);  // settled and circling
    for (auto _ : state) engine.Frame(0.02);
    Report(state, trucks);
}
BENCHMARK(BM_DrivenTrucksOnFlatGround)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

void BM_RacingTrucksOnTrackOne(benchmark::State& state) {
    Log::SetQuiet(true);
    content::RegisterScenes();
    const int trucks = static_cast<int>(state.range(0));
    Engine engine;
    engine.LoadSceneNow("Track # 1");
    const auto* info = GameObject::Find("Track")->GetComponent<content::TrackInfo>();
    const Transform& grid = info->spawnpointContainer->transform();
    for (int i = 0; i < trucks && i < grid.childCount(); ++i) {
        const Transform& slot = *grid.GetChild(i);
        CarDrive* drive = Spawn(i, slot.position(), slot.rotation());
        auto* ai = drive->gameObject().AddComponent<CarAI>();
        ai->waypointContainer = &info->pathContainer->transform();
    }
    engine.RunFrames(150, 0.02);
    for (auto _ : state) engine.Frame(0.02);
    Report(state, trucks);
}
BENCHMARK(BM_RacingTrucksOnTrackOne)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);

// The drives' step on their own (engine, gearbox, differentials, brakes, steering, chassis helpers),
// without the physics step, for eight settled trucks.
void BM_CarDriveStepAlone(benchmark::State& state) {
    Log::SetQuiet(true);
    content::RegisterScenes();
    constexpr int kTrucks = 8;
    Engine engine;
    std::vector<CarDrive*> drives;
    engine.LoadSceneNow("Flat", [&](Scene&) {
        test::rigs::BuildFlatGround(2000.0f, 2000.0f);
        for (int i = 0; i < kTrucks; ++i) drives.push_back(Spawn(i, {i * 60.0f, 0.0f, 0.0f}, {}));
    });
    engine.RunFrames(60, 0.02);
    for (CarDrive* d : drives) {
        d->throttle = 0.7f;
        d->steer = 0.3f;
    }
    engine.RunFrames(60, 0.02);  // rolling, so every part of the step has work
    for (auto _ : state)
        for (CarDrive* d : drives) d->FixedUpdate();
    Report(state, kTrucks);
}
BENCHMARK(BM_CarDriveStepAlone)->Unit(benchmark::kMicrosecond);

}  // namespace
