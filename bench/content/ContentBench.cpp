#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "content/Scenes.h"
#include "content/tracks/TrackGeometry.h"
#include "content/tracks/TrackPlans.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"

namespace {

void RegisterOnce() {
    static bool registered = false;
    if (!registered) content::RegisterScenes();
    registered = true;
}

// The vertex data of one track, no engine involved.
void BM_TrackGeometry(benchmark::State& state) {
    content::TrackPlan plan = content::TrackPlans::All()[static_cast<size_t>(state.range(0))];
    int triangles = 0;
    for (auto _ : state) {
        content::TrackGeometry g(plan);
        triangles = g.triangleCount();
        benchmark::DoNotOptimize(triangles);
    }
    state.SetLabel(plan.sceneName);
    state.counters["triangles"] = triangles;
}
BENCHMARK(BM_TrackGeometry)->DenseRange(0, 9)->Unit(benchmark::kMillisecond);

// Loading a whole track scene headless: geometry, meshes, colliders into a Bullet world, hooks.
void BM_LoadTrackScene(benchmark::State& state) {
    RegisterOnce();
    std::string name = content::TrackPlans::All()[static_cast<size_t>(state.range(0))].sceneName;
    eng::Engine engine;
    for (auto _ : state) {
        engine.LoadSceneNow(name);
        engine.Frame(1.0 / 60.0);  // the load completes and the first physics step runs
    }
    state.SetLabel(name);
    eng::Resources::ClearBuilt();
}
BENCHMARK(BM_LoadTrackScene)->DenseRange(0, 9)->Unit(benchmark::kMillisecond);

// The Gallery's flyover drawn at 1280x720 in a hidden GL window (software GL here): one frame per
// iteration, the buffer swap included. `level` is the quality level; `msaa` and `shadows` at 0
// switch those off on top of it, to show what each costs.
void FlyoverFrames(benchmark::State& state, int level, bool msaa, bool shadows) {
    RegisterOnce();
    eng::QualitySettings::SetQualityLevel(level);
    if (!msaa) eng::QualitySettings::antiAliasing = 0;
    if (!shadows) eng::QualitySettings::shadows = eng::ShadowQuality::Disable;
    eng::WindowOptions wo;
    wo.width = 1280;
    wo.height = 720;
    wo.hidden = true;
    wo.resizable = false;
    wo.highDpi = false;
    wo.vsync = false;
    wo.msaaSamples = eng::QualitySettings::antiAliasing;
    std::string error;
    std::unique_ptr<eng::Window> window = eng::Window::Open(wo, &error);
    if (!window) {
        state.SkipWithError(("no GL window: " + error).c_str());
        return;
    }
    {
        eng::Engine engine;
        auto& rs = engine.GetSystem<eng::RenderSystem>();
        rs.UseWindow(*window);
        rs.SetScreenSize(window->drawableWidth(), window->drawableHeight());
        engine.LoadSceneNow("Gallery");
        for (int i = 0; i < 30; ++i) {
            engine.Frame(1.0 / 60.0);
            window->SwapBuffers();
        }
        for (auto _ : state) {
            engine.Frame(1.0 / 60.0);
            window->SwapBuffers();
        }
        state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        state.counters["triangles"] = rs.stats().triangles;
        state.counters["draws"] = rs.stats().drawItems;
        state.SetLabel(eng::QualitySettings::names()[static_cast<size_t>(level)] + (msaa ? "" : ", no MSAA") +
                       (shadows ? "" : ", no shadows") + ", " + window->glRenderer());
        eng::Resources::ClearBuilt();
    }
    window.reset();
    eng::QualitySettings::SetQualityLevel(2);
}

void BM_GalleryFlyoverFrame(benchmark::State& state) {
    FlyoverFrames(state, static_cast<int>(state.range(0)), true, true);
}
// Quality levels Low, Medium, High.
BENCHMARK(BM_GalleryFlyoverFrame)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->MinTime(4.0)->UseRealTime();

void BM_GalleryFlyoverFrameHighWithout(benchmark::State& state) {
    FlyoverFrames(state, 2, state.range(0) != 0, state.range(0) != 1);
}
// 0: High without anti-aliasing, 1: High without shadows.
BENCHMARK(BM_GalleryFlyoverFrameHighWithout)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->MinTime(4.0)->UseRealTime();

}  // namespace
