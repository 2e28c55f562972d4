// The race HUD's cost per frame on "Track # 1" with eight trucks mid-race: the HUD's texts, lists
// and readouts brought up to date, then the interface laid out and drawn (null backend). The player's
// clocks run between frames, so the lap and race times change every frame as in a race. Counters:
// us_per_frame and allocs_per_frame (should stay 0: a steady HUD frame allocates nothing).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench/support/CountingNew.h"
#include "bench/support/RaceUnderWay.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UISystem.h"
#include "game/hud/RaceUI.h"
#include "game/hud/RaceHistory.h"
#include "game/hud/RacerName.h"
#include "game/hud/RacerPointer.h"
#include "game/hud/WaypointArrow.h"
#include "game/race/Statistics.h"


namespace {

using namespace eng;
using Clock = std::chrono::steady_clock;

void BM_HudFrame(benchmark::State& state) {
    Log::SetQuiet(true);
    Engine engine;
    engine.GetSystem<RenderSystem>().SetScreenSize(1280, 720);
    engine.GetSystem<EventSystem>().readsInput = false;
    benchrace::StartRace(engine, 12.0, 5.0);
    game::RaceUI* ui = game::RaceUI::instance;
    if (!ui) {
        state.SkipWithError("the race scene built no HUD");
        return;
    }
    for (int i = 0; i < 10; ++i) engine.Frame(1.0 / 60.0);
    ui->RefreshInRaceStandings();
    game::Statistics* player = ui->player.get();
    if (!player) {
        state.SkipWithError("no player found by the HUD");
        return;
    }
    UISystem& uiSystem = engine.GetSystem<UISystem>();
    // Everything else the HUD draws per frame: name tags, map pointers, the arrow, the history.
    std::vector<eng::Behaviour*> labels;
    std::vector<game::RacerPointer*> pointers;
    {
        std::vector<game::RacerName*> names;
        std::vector<game::WaypointArrow*> arrows;
        GameObject::FindObjectsOfType(names);
        GameObject::FindObjectsOfType(pointers);
        GameObject::FindObjectsOfType(arrows);
        labels.insert(labels.end(), names.begin(), names.end());
        labels.insert(labels.end(), arrows.begin(), arrows.end());
        if (game::RaceHistory::instance) labels.push_back(game::RaceHistory::instance);
    }
    const auto frame = [&] {
        ui->Update();
        for (eng::Behaviour* b : labels) b->Update();
        for (game::RacerPointer* p : pointers) p->LateUpdate();
        uiSystem.Render();
    };
    for (int i = 0; i < 120; ++i) {  // two seconds of clock: every buffer at its size
        player->Update();
        frame();
    }
    long long allocations = 0;
    double micros = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        player->Update();  // the lap and race clocks move on one frame
        const long long before = benchalloc::count.load();
        const auto t0 = Clock::now();
        frame();
        const auto t1 = Clock::now();
        allocations += benchalloc::count.load() - before;
        micros += std::chrono::duration<double, std::micro>(t1 - t0).count();
        ++frames;
    }
    state.counters["us_per_frame"] = micros / static_cast<double>(frames);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    PreferenceStore::Close();
}
BENCHMARK(BM_HudFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
