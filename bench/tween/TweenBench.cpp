/*
 * Times the tween system on its own: one benchmark advances a fixed population of looping tweens,
 * the other creates short ones and runs them out in each iteration. Both call BeforeLateUpdate
 * directly with made-up frame times, so the rest of an engine frame stays outside the figures.
 */
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"

using namespace eng;

namespace {

// 500 running tweens (moves, scales, rotations and plain floats, as a busy menu would have), advanced
// by one frame. Target: <= 0.1 ms a frame.
void BM_Advance500Tweens(benchmark::State& state) {
    Engine engine;
    // Sized once and never resized, because the lambdas below keep pointers to its elements and
    // growth would move them.
    std::vector<float> values(125, 0.0f);
    engine.LoadSceneNow("Bench", [&](Scene&) {
        for (int i = 0; i < 125; ++i) {
            Transform& t = GameObject::Create("Icon" + std::to_string(i))->transform();
            Tweens::MoveTo(t, {float(i), 1, 0}, 2.0f).SetLoops(-1, LoopType::Yoyo);
            Tweens::ScaleTo(t, 1.6f, 1.5f).SetLoops(-1, LoopType::Restart).SetEase(Ease::OutBack);
            Tweens::RotateTo(t, Vector3{0, 90, 0}, 3.0f)
                .SetLoops(-1, LoopType::Yoyo)
                .SetEase(Ease::InOutSine);
            float* v = &values[i];
            Tweens::To(
                &t, [v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1.0f)
                .SetLoops(-1);
        }
    });
    TweenSystem& tweens = *TweenSystem::current();
    engine.RunFrames(2);
    // 125 icons with four tweens each make 500; any other count ends the run with an error instead
    // of timing the wrong load.
    if (tweens.activeCount() != 500) state.SkipWithError("expected 500 tweens");
    for (auto _ : state) {
        tweens.BeforeLateUpdate(0.016f, 0.016f);
        benchmark::ClobberMemory();
    }
    state.counters["tweens"] = tweens.activeCount();
}
BENCHMARK(BM_Advance500Tweens)->Unit(benchmark::kMicrosecond);

// Creating and finishing short tweens: the pool must not grow or allocate per frame after warm-up.
void BM_ShortTweenChurn(benchmark::State& state) {
    Engine engine;
    float value = 0.0f;
    TweenSystem& tweens = *TweenSystem::current();
    for (auto _ : state) {
        for (int i = 0; i < 50; ++i)
            Tweens::To(
                nullptr, [&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.01f);
        // The tweens last 0.01 s, so two steps of 0.02 s cover that length four times over before
        // the next 50 are created.
        tweens.BeforeLateUpdate(0.02f, 0.02f);
        tweens.BeforeLateUpdate(0.02f, 0.02f);
    }
    benchmark::DoNotOptimize(value);
}
BENCHMARK(BM_ShortTweenChurn)->Unit(benchmark::kMicrosecond);

}  // namespace
