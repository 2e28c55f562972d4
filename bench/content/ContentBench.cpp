#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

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

// The Gallery's flyover drawn at 1280x720 in a hidden GL window (software GL here), one frame per
// iteration, the buffer swap included. Every run draws the same kFlyoverFrames frames from the
// scene's start, so the camera covers the same stretch of its path whatever the speed: times and
// counts (means over those frames) then compare like for like between runs. `level` is the quality
// level; `msaa` false opens the window without multisampling, as on software GL, where the level's
// anti-aliasing comes from the edge-smoothing pass unless `smoothing` is false too; `shadows` false
// switches the shadow pass off.
constexpr int kFlyoverFrames = 400;

void FlyoverFrames(benchmark::State& state, int level, bool msaa, bool smoothing, bool shadows) {
    RegisterOnce();
    eng::QualitySettings::SetQualityLevel(level);
    eng::QualitySettings::edgeSmoothing = smoothing;
    if (!shadows) eng::QualitySettings::shadows = eng::ShadowQuality::Disable;
    eng::WindowOptions wo;
    wo.width = 1280;
    wo.height = 720;
    wo.hidden = true;
    wo.resizable = false;
    wo.highDpi = false;
    wo.vsync = false;
    wo.msaaSamples = msaa ? eng::QualitySettings::antiAliasing : 0;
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
        double draws = 0.0, triangles = 0.0;
        std::vector<double> ms;
        ms.reserve(kFlyoverFrames);
        for (auto _ : state) {
            const auto t0 = std::chrono::steady_clock::now();
            engine.Frame(1.0 / 60.0);
            window->SwapBuffers();
            ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            draws += rs.stats().drawItems;
            triangles += rs.stats().triangles;
        }
        const auto frames = static_cast<double>(state.iterations());
        std::sort(ms.begin(), ms.end());
        // The median shrugs off frames slowed by whatever else the machine is doing.
        state.counters["median_ms"] = ms[ms.size() / 2];
        state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
        state.counters["triangles"] = triangles / frames;
        state.counters["draws"] = draws / frames;
        std::string aa = rs.smoothsEdges() ? "edge smoothing" : "no anti-aliasing";
        if (window->msaaSamples() > 0) aa = "MSAA " + std::to_string(window->msaaSamples()) + "x";
        state.SetLabel(eng::QualitySettings::names()[static_cast<size_t>(level)] + ", " + aa +
                       (shadows ? "" : ", no shadows") + ", " + window->glRenderer());
        eng::Resources::ClearBuilt();
    }
    window.reset();
    eng::QualitySettings::SetQualityLevel(2);
    eng::QualitySettings::edgeSmoothing = true;
}

void BM_GalleryFlyoverFrame(benchmark::State& state) {
    FlyoverFrames(state, static_cast<int>(state.range(0)), true, true, true);
}
// Quality levels Low, Medium, High.
BENCHMARK(BM_GalleryFlyoverFrame)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kFlyoverFrames)
    ->UseRealTime();

void BM_GalleryFlyoverFrameHighWithout(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    FlyoverFrames(state, 2, false, k == 0, k != 2);
}
// High in a window without multisampling: 0 with the edge-smoothing pass (software GL's case), 1
// without any anti-aliasing, 2 also without shadows.
BENCHMARK(BM_GalleryFlyoverFrameHighWithout)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kFlyoverFrames)
    ->UseRealTime();

}  // namespace
