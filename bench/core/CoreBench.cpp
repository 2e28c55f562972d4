/*
 * Times the engine's core loop: callback dispatch to 1,000 behaviours, resuming 1,000 routines and
 * cloning a 50-object hierarchy. The dispatch and routine runs each build their own Engine, fill a
 * scene through Populate with one behaviour type and then step frames, and the length passed to
 * Frame decides whether a fixed step falls due. The clone run builds its tree by hand and times
 * only the Instantiate call.
 */
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Ref.h"

using namespace eng;

namespace {

struct UpdateOnly : Behaviour {
    int n = 0;
    void Update() override { benchmark::DoNotOptimize(++n); }
};
struct FixedOnly : Behaviour {
    int n = 0;
    void FixedUpdate() override { benchmark::DoNotOptimize(++n); }
};
struct Idle : Behaviour {
    int n = 0;
    void Update() override { benchmark::DoNotOptimize(++n); }
    void FixedUpdate() override { benchmark::DoNotOptimize(++n); }
    void LateUpdate() override { benchmark::DoNotOptimize(++n); }
};
// Start launches a routine that never ends: it counts once, suspends until the next frame and goes
// round again, so a frame resumes each Looper once.
struct Looper : Behaviour {
    int n = 0;
    void Start() override { StartRoutine(Loop()); }
    Routine Loop() {
        for (;;) {
            ++n;
            co_await NextFrame{};
        }
    }
};
struct Part : Behaviour {
    Ref<Transform> link;
    std::vector<int> data{1, 2, 3, 4};
    void Update() override {}
};

template <class T>
void Populate(Engine& engine, int count) {
    // The scene is filled inside the load callback, so the objects belong to the new scene.
    engine.LoadSceneNow("Bench", [count](Scene&) {
        for (int i = 0; i < count; ++i) GameObject::Create("B")->AddComponent<T>();
    });
    engine.Frame(0.0);  // Starts
}

// Per-behaviour cost is the reported time divided by 1,000 (items_per_second shows it).
void BM_UpdateDispatch1000(benchmark::State& state) {
    Engine engine;
    Populate<UpdateOnly>(engine, 1000);
    for (auto _ : state) engine.Frame(0.0);  // no fixed step is due at zero time
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_UpdateDispatch1000);

void BM_FixedUpdateDispatch1000(benchmark::State& state) {
    Engine engine;
    Populate<FixedOnly>(engine, 1000);
    for (auto _ : state) engine.Frame(0.02);  // exactly one fixed step
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FixedUpdateDispatch1000);

// A whole 60 Hz frame of 1,000 behaviours with Update, FixedUpdate and LateUpdate.
void BM_IdleFrame1000(benchmark::State& state) {
    Engine engine;
    Populate<Idle>(engine, 1000);
    // A 60 Hz frame is shorter than the 0.02 s fixed step, so FixedUpdate runs in about five
    // frames of six.
    for (auto _ : state) engine.Frame(1.0 / 60.0);
}
BENCHMARK(BM_IdleFrame1000)->Unit(benchmark::kMicrosecond);

void BM_RoutineResume1000(benchmark::State& state) {
    Engine engine;
    Populate<Looper>(engine, 1000);
    for (auto _ : state) engine.Frame(0.0);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_RoutineResume1000);

// A truck-sized hierarchy of 50 objects with a behaviour and an internal reference on each.
void BM_Instantiate50(benchmark::State& state) {
    Engine engine;
    GameObject* root = nullptr;
    engine.LoadSceneNow("Bench", [&](Scene&) {
        root = GameObject::Create("Root");
        Transform* parent = &root->transform();
        for (int i = 1; i < 50; ++i) {
            // Every fifth part goes back to the root, which makes chains: 1 to 4 nest in each
            // other, 5 hangs from the root and 6 to 9 nest below it.
            auto* go = GameObject::Create("Part", i % 5 == 0 ? &root->transform() : parent);
            go->AddComponent<Part>()->link = &root->transform();
            parent = &go->transform();
        }
    });
    for (auto _ : state) {
        GameObject* copy = Instantiate(*root);
        benchmark::DoNotOptimize(copy);
        // Removing the copy stays off the clock, and doing it in every iteration keeps copies from
        // piling up in the scene.
        state.PauseTiming();
        Object::Destroy(copy);
        engine.Frame(0.0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Instantiate50)->Unit(benchmark::kMicrosecond);

}  // namespace
