// Frame cost of the demo scene (GL on whatever the machine has, llvmpipe here, and the null
// backend), the interface's layout and drawing alone, and heap allocations per frame in steady state.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "content/scene/Showroom.h"
#include "bench/support/CountingNew.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITheme.h"


namespace {

using namespace eng;
using content::Showroom;
using Clock = std::chrono::steady_clock;

Window* BenchWindow() {
    // Opened on the first call and shared by later runs. A failed opening is remembered as well:
    // the lambda runs once, so later calls return null again without another try.
    static std::unique_ptr<Window> window = [] {
        // The final 0 leaves a video driver already set in the environment in place.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowOptions o;
        o.hidden = true;
        o.vsync = false;
        o.highDpi = false;
        o.msaaSamples = 0;
        return Window::Open(o);
    }();
    return window.get();
}

// Runs frames, timing each (GPU work included: the backend is made to finish), and reports the
// median, the 90th percentile and the allocations per steady frame.
void RunShowroom(benchmark::State& state, bool gl) {
    Engine engine;
    if (gl) {
        Window* w = BenchWindow();
        if (!w) {
            state.SkipWithError("no GL window");
            return;
        }
        // The static window outlives this engine, so the render system never holds a window that
        // has gone. Without this call the run stays on the null backend.
        engine.GetSystem<RenderSystem>().UseWindow(*w);
    }
    RenderSystem& rs = engine.GetSystem<RenderSystem>();
    rs.SetScreenSize(1280, 720);
    engine.GetSystem<EventSystem>().readsInput = false;
    engine.LoadSceneNow(Showroom::kSceneName, &Showroom::Build);
    // Thirty untimed frames let first-use work, such as growing buffers, happen before the steady
    // frames are measured.
    for (int i = 0; i < 30; ++i) {
        engine.Frame(1.0 / 60.0);
        rs.backend().Finish();
    }
    std::vector<double> ms;
    // Room for 100,000 samples, so storing a time does not normally have to move the list between
    // frames.
    ms.reserve(100000);
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = benchalloc::count.load();
        const auto t0 = Clock::now();
        engine.Frame(1.0 / 60.0);
        // GL may return before the drawing is done; waiting here puts that work inside this
        // frame's time instead of the next one's.
        rs.backend().Finish();
        const auto t1 = Clock::now();
        // The difference is taken before the sample is stored, so the list's own allocations could
        // not be counted as the frame's.
        allocations += benchalloc::count.load() - before;
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    // Multiplying before dividing matters in whole numbers, since 9 / 10 alone is 0. With 1,000
    // sorted samples this reads index 900, and with a single one index 0.
    state.counters["p90_ms"] = ms[ms.size() * 9 / 10];
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(ms.size());
    // These counts come from the last frame drawn, unlike the times and allocations, which cover
    // the whole run.
    state.counters["triangles"] = rs.stats().triangles;
    state.counters["ui_vertices"] = rs.stats().uiVertices;
    state.counters["draws"] = rs.stats().drawItems + rs.stats().uiBatches + rs.stats().shadowCasters;
}

// Argument: the quality level (0 Low, 1 Medium, 2 High).
void BM_ShowroomFrameGL(benchmark::State& state) {
    // Set before RunShowroom builds the engine and the scene; the level is global state, so it is
    // put back to High afterwards for the benchmarks that follow.
    QualitySettings::SetQualityLevel(static_cast<int>(state.range(0)));
    RunShowroom(state, true);
    QualitySettings::SetQualityLevel(2);
}
void BM_ShowroomFrameNull(benchmark::State& state) { RunShowroom(state, false); }

// 200 widgets (panels, labels, bars, buttons, sliders) laid out and turned into geometry per frame.
void BM_Layout200Widgets(benchmark::State& state) {
    Engine engine;
    engine.GetSystem<RenderSystem>().SetScreenSize(1280, 720);
    engine.GetSystem<EventSystem>().readsInput = false;
    engine.LoadSceneNow("Widgets", [](Scene&) {
        GameObject* canvas = UIFactory::CreateCanvas("Canvas");
        int made = 0;
        // Each row adds five to the count (panel, label, bar, button and the button's label), so
        // the loop ends after 40 rows with exactly 200.
        for (int row = 0; made < 200; ++row) {
            Image* panel =
                UIFactory::CreatePanel("Row", &canvas->transform(), UITheme::current().panel, false);
            // Rows are 52 units apart and wrap after 20, so rows 20 to 39 lie exactly over rows 0
            // to 19. Row 3 and row 23 both sit at -176.
            UIFactory::Place(&panel->gameObject(), {0, 1}, {20, -20.0f - 52.0f * static_cast<float>(row % 20)}, {900, 48},
                             {0, 1});
            ++made;
            Text* t = UIFactory::CreateText("Label", &panel->transform(), "Racer " + std::to_string(row), 28,
                                            UITheme::current().text, TextAnchor::MiddleLeft);
            UIFactory::Place(&t->gameObject(), {0, 0.5f}, {16, 0}, {300, 40}, {0, 0.5f});
            ++made;
            Image* bar =
                UIFactory::CreateImage("Bar", &panel->transform(), UITheme::current().accent, "UI/Circle");
            bar->type = ImageType::Filled;
            // Fills step from 0 to 0.9 and repeat every ten rows, so bars of different lengths,
            // empty ones included, are laid out.
            bar->SetFillAmount(0.1f * static_cast<float>(row % 10));
            UIFactory::Place(&bar->gameObject(), {0, 0.5f}, {330, 0}, {300, 20}, {0, 0.5f});
            ++made;
            Button* b = UIFactory::CreateButton("Go", &panel->transform(), "GO", UITheme::current().primary);
            UIFactory::Place(&b->gameObject(), {1, 0.5f}, {-10, 0}, {120, 40}, {1, 0.5f});
            made += 2;  // the button and its label
        }
    });
    UISystem& ui = engine.GetSystem<UISystem>();
    // Whole frames first, so the widgets are set up before Render is called on its own below.
    for (int i = 0; i < 5; ++i) engine.Frame(1.0 / 60.0);
    long long allocations = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        const long long before = benchalloc::count.load();
        // Only the interface system runs here; the rest of the frame is left out of both the time
        // and the allocation count.
        ui.Render();
        allocations += benchalloc::count.load() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    // Sizes of the geometry left by the last Render call.
    state.counters["ui_vertices"] = static_cast<double>(ui.geometry().vertices().size());
    state.counters["ui_batches"] = static_cast<double>(ui.geometry().batches().size());
}

}  // namespace

// The minimum time gives slow GL frames enough samples for the median and 90th percentile to mean
// something.
BENCHMARK(BM_ShowroomFrameGL)->Arg(2)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_ShowroomFrameNull)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Layout200Widgets)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
