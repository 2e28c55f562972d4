// Physics step and query costs on the stand-in track: a 20,000-triangle rolling ground, 50 static
// boxes, 20 trigger gates and a grid of wheel-collider trucks driving circles.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "tests/support/rigs/TrackRig.h"

namespace {

using namespace eng;
using test::rigs::WheelTruck;

// Holds each truck near 8 m/s on a steady turn, so every step has moving bodies to simulate.
struct CircleDriver : Behaviour {
    // Filled by TrackWorld after the component is added; until then the list is empty and
    // FixedUpdate does nothing.
    std::vector<WheelTruck> trucks;
    void FixedUpdate() override {
        for (const WheelTruck& t : trucks) {
            // Speed along the truck's own nose: sideways sliding doesn't count, and rolling
            // backwards gives a negative value, which calls for more drive.
            const float v = Vector3::Dot(t.body->velocity(), t.root->transform().forward());
            // Torque is proportional to the speed error and capped at 600, which is reached 2 m/s
            // from the target. At 0 m/s the error asks for 2400 and gets 600, at 7 m/s it gives
            // 300, and above 8 m/s the torque turns negative and slows the truck.
            t.SetMotorTorque(std::clamp((8.0f - v) * 300.0f, -600.0f, 600.0f));
            t.SetSteerAngle(12.0f);
        }
    }
};

// A loaded track with its trucks already moving, built anew by each benchmark. The trucks are
// handles to objects in the engine's scene, so use them only while this world exists.
struct TrackWorld {
    explicit TrackWorld(int trucks, float spacing = 9.0f) {
        Log::SetQuiet(true);
        engine.LoadSceneNow("Track", [&](Scene&) {
            test::rigs::TrackRig rig = test::rigs::BuildTrackRig({.trucks = trucks, .truckSpacing = spacing});
            GameObject::Create("Driver")->AddComponent<CircleDriver>()->trucks = rig.trucks;
            // The constructor's int parameter hides the member of the same name, hence the
            // explicit this.
            this->trucks = rig.trucks;
        });
        // 150 frames of 0.02 s are three simulated seconds, run before any timing starts.
        engine.RunFrames(150, 0.02);  // settled and rolling
    }
    Engine engine;
    std::vector<WheelTruck> trucks;
};

void BM_FixedStepWithTrucks(benchmark::State& state) {
    TrackWorld world(static_cast<int>(state.range(0)));
    for (auto _ : state) world.engine.Frame(0.02);  // one fixed step per frame
    int awake = 0;
    // Counted once, after the timed loop. A figure below the truck count means some bodies had
    // gone to sleep, so the step time covers less work than the argument suggests.
    for (const WheelTruck& t : world.trucks) awake += !t.body->isSleeping();
    state.counters["trucks"] = static_cast<double>(world.trucks.size());
    state.counters["awake"] = awake;
}
BENCHMARK(BM_FixedStepWithTrucks)->Arg(8)->Arg(32)->Arg(100)->Unit(benchmark::kMicrosecond);

// The same trucks far enough apart never to meet, so the figure is the wheels and the bodies alone
// rather than whatever pile-ups a run happens to have.
void BM_FixedStepWithTrucksApart(benchmark::State& state) {
    TrackWorld world(static_cast<int>(state.range(0)), 30.0f);
    for (auto _ : state) world.engine.Frame(0.02);
    state.counters["trucks"] = static_cast<double>(world.trucks.size());
    // The two flags together yield time divided by trucks times iterations: a 400 microsecond
    // frame with 8 trucks comes out as 50 microseconds per truck.
    state.counters["perTruck_us"] =
        benchmark::Counter(static_cast<double>(world.trucks.size()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FixedStepWithTrucksApart)->Arg(8)->Arg(64)->Unit(benchmark::kMicrosecond);

void BM_RaycastDownOntoTrack(benchmark::State& state) {
    TrackWorld world(8);
    // The fixed seed gives the same rays on every run, and they are drawn up front so that random
    // numbers are not part of the timing.
    RandomGenerator random(7);
    std::vector<Vector3> origins;
    for (int i = 0; i < 1024; ++i)
        origins.push_back({random.Range(-150.0f, 150.0f), 20.0f, random.Range(-150.0f, 150.0f)});
    size_t i = 0;
    RaycastHit hit;
    for (auto _ : state) {
        // The mask wraps the index without a division, 1024 going back to 0. It works only because
        // the count is a power of two, so change both together.
        benchmark::DoNotOptimize(Physics::Raycast(origins[i++ & 1023], {0.0f, -1.0f, 0.0f}, hit, 100.0f));
    }
}
BENCHMARK(BM_RaycastDownOntoTrack)->Unit(benchmark::kNanosecond);

void BM_RaycastAcrossTrack(benchmark::State& state) {
    TrackWorld world(8);
    RandomGenerator random(11);
    std::vector<std::pair<Vector3, Vector3>> rays;
    // Level rays from 1.2 above zero, starting near the middle and pointing any way round. They
    // run along the ground where the downward ones meet it from above.
    for (int i = 0; i < 1024; ++i)
        rays.push_back({{random.Range(-20.0f, 20.0f), 1.2f, random.Range(-20.0f, 20.0f)},
                        Vector3{random.Range(-1.0f, 1.0f), 0.0f, random.Range(-1.0f, 1.0f)}.normalized()});
    size_t i = 0;
    RaycastHit hit;
    for (auto _ : state) {
        const auto& r = rays[i++ & 1023];
        benchmark::DoNotOptimize(Physics::Raycast(r.first, r.second, hit, 30.0f));
    }
}
BENCHMARK(BM_RaycastAcrossTrack)->Unit(benchmark::kNanosecond);

void BM_OverlapSphereSensor(benchmark::State& state) {
    TrackWorld world(32);
    Collider* buffer[Physics::kOverlapBufferSize];
    for (auto _ : state) {
        // The world is not stepped in this loop, so each iteration asks the same question around
        // the first truck. Collide makes the query report trigger colliders too, not just solid
        // ones.
        benchmark::DoNotOptimize(Physics::OverlapSphereNonAlloc(world.trucks[0].body->position(), 10.0f,
                                                                buffer, Physics::AllLayers,
                                                                QueryTriggerInteraction::Collide));
    }
}
BENCHMARK(BM_OverlapSphereSensor)->Unit(benchmark::kMicrosecond);

}  // namespace
