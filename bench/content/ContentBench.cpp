#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "content/Scenes.h"
#include "content/scene/TrackScene.h"
#include "content/tracks/TrackGeometry.h"
#include "content/tracks/TrackSpecs.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"

namespace {

// The vertex data of one track, no engine involved.
void BM_TrackGeometry(benchmark::State& state) {
    content::TrackSpec spec = content::TrackSpecs::All()[static_cast<size_t>(state.range(0))];
    int triangles = 0;
    for (auto _ : state) {
        content::TrackGeometry g(spec);
        triangles = g.triangleCount();
        benchmark::DoNotOptimize(triangles);
    }
    state.SetLabel(spec.sceneName);
    state.counters["triangles"] = triangles;
}
BENCHMARK(BM_TrackGeometry)->DenseRange(0, 9)->Unit(benchmark::kMillisecond);

// Loading a whole track scene headless: geometry, meshes, colliders into a Bullet world, hooks.
void BM_LoadTrackScene(benchmark::State& state) {
    static bool registered = false;
    if (!registered) {
        content::RegisterScenes();
        registered = true;
    }
    std::string name = content::TrackSpecs::All()[static_cast<size_t>(state.range(0))].sceneName;
    eng::Engine engine;
    for (auto _ : state) {
        engine.LoadSceneNow(name);
        engine.Frame(1.0 / 60.0);  // the load completes and the first physics step runs
    }
    state.SetLabel(name);
    eng::Resources::ClearBuilt();
}
BENCHMARK(BM_LoadTrackScene)->DenseRange(0, 9)->Unit(benchmark::kMillisecond);

// The Gallery's flyover drawn at 1280x720 in a (hidden, off-screen capable) GL window: one frame
// per iteration, the buffer swap included.
void BM_GalleryFlyoverFrame(benchmark::State& state) {
    static bool registered = false;
    if (!registered) {
        content::RegisterScenes();
        registered = true;
    }
    eng::QualitySettings::SetQualityLevel(static_cast<int>(state.range(0)));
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
        state.SetLabel(eng::QualitySettings::names()[static_cast<size_t>(state.range(0))] + ", " +
                       window->glRenderer());
        eng::Resources::ClearBuilt();
    }
    window.reset();
}
// Quality levels Low, Medium, High.
BENCHMARK(BM_GalleryFlyoverFrame)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->MinTime(4.0)->UseRealTime();

}  // namespace
