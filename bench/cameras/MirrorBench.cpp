// What one Medium puddle mirror costs a frame of the speedway's grid at 1280x720 on this machine's
// GL (llvmpipe here): frames with and without it, interleaved in blocks so both see the same load.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "content/Scenes.h"
#include "content/kit/ReflectionRange.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/ui/EventSystem.h"
#include "game/cameras/Reflection.h"

namespace {

using namespace eng;
using Clock = std::chrono::steady_clock;

Window* BenchWindow() {
    static std::unique_ptr<Window> window = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowOptions o;
        o.width = 1280;
        o.height = 720;
        o.hidden = true;
        o.vsync = false;
        o.highDpi = false;
        o.msaaSamples = 0;
        return Window::Open(o);
    }();
    return window.get();
}

double Median(std::vector<double>& v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// Argument: the quality level (0 Low, 1 Medium, 2 High) of the rest of the frame.
void BM_OneMediumMirror(benchmark::State& state) {
    Window* w = BenchWindow();
    if (!w) {
        state.SkipWithError("no GL window");
        return;
    }
    QualitySettings::SetQualityLevel(static_cast<int>(state.range(0)));
    Engine engine;
    RenderSystem& rs = engine.GetSystem<RenderSystem>();
    rs.UseWindow(*w);
    rs.SetScreenSize(1280, 720);
    engine.GetSystem<EventSystem>().readsInput = false;
    content::RegisterScenes();
    SceneManager::LoadScene("Track # 1 Preview");
    engine.Frame(1.0 / 60.0);

    std::vector<game::Reflection*> mirrors;
    GameObject::FindObjectsOfType(mirrors, true);
    std::vector<content::ReflectionRange*> ranges;
    GameObject::FindObjectsOfType(ranges, true);
    for (auto* r : ranges) r->SetEnabled(false);
    game::Reflection* puddle = nullptr;
    for (auto* m : mirrors) {
        m->SetEnabled(false);
        if (m->gameObject().name() == "Puddle 1") puddle = m;
    }
    if (!puddle) {
        state.SkipWithError("no puddle on the speedway");
        return;
    }
    puddle->reflectionQuality = game::ReflectionQuality::Medium;

    constexpr int kBlock = 12;
    std::vector<double> off, on;
    int64_t frames = 0;
    for (auto _ : state) {
        const bool mirrorOn = (frames / kBlock) % 2 == 1;
        if (frames % kBlock == 0) puddle->SetEnabled(mirrorOn);
        const auto t0 = Clock::now();
        engine.Frame(1.0 / 60.0);
        rs.backend().Finish();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        // The first frame after a switch makes or frees the texture; it is not a steady frame.
        if (frames % kBlock != 0) (mirrorOn ? on : off).push_back(ms);
        ++frames;
    }
    const double withMirror = Median(on), without = Median(off);
    state.counters["without_ms"] = without;
    state.counters["with_ms"] = withMirror;
    state.counters["mirror_share_of_frame"] = withMirror > 0.0 ? (withMirror - without) / withMirror : 0.0;
    QualitySettings::SetQualityLevel(2);
}

}  // namespace

BENCHMARK(BM_OneMediumMirror)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(6.0);
