// The race HUD's cost per frame on "Track # 1" with eight trucks mid-race: the HUD's texts, lists
// and readouts brought up to date, then the interface laid out and drawn (null backend). The player's
// clocks run between frames, so the lap and race times change every frame as in a race. Counters:
// us_per_frame and allocs_per_frame (should stay 0: a steady HUD frame allocates nothing).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <string>

#include "bench/support/RaceUnderWay.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UISystem.h"
#include "game/hud/RaceUI.h"
#include "game/hud/RacerInfoUI.h"
#include "game/race/Statistics.h"

// Counts every operator new in this binary, to show that a steady frame does not allocate.
namespace {
std::atomic<long long> g_allocations{0};
}
void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using namespace eng;
using Clock = std::chrono::steady_clock;

Text* Label(const char* name, Transform* parent, Vector2 anchor, Vector2 at, Vector2 size, int fontSize) {
    Text* t = UIFactory::CreateText(name, parent, "", fontSize, Color::white(), TextAnchor::MiddleLeft);
    UIFactory::Place(&t->gameObject(), anchor, at, size, anchor);
    return t;
}

game::RacerInfoUI* Row(const std::string& name, Transform* parent, float y) {
    GameObject* go = UIFactory::CreateObject(name, parent);
    UIFactory::Place(go, {0, 1}, {110, y}, {430, 36}, {0, 1});
    auto* row = go->AddComponent<game::RacerInfoUI>();
    row->position = Label("Position", &go->transform(), {0, 0.5f}, {0, 0}, {40, 36}, 26);
    row->name = Label("Name", &go->transform(), {0, 0.5f}, {48, 0}, {380, 36}, 26);
    return row;
}

// A stand-in for the game's HUD layout while the race scene has none: the same widgets a real HUD
// holds (texts of the race panel, eight standings rows, the speed cluster), roughly where they sit.
game::RaceUI* BuildHud() {
    GameObject* canvas = UIFactory::CreateCanvas("RaceHUD", 10);
    auto* ui = canvas->AddComponent<game::RaceUI>();
    GameObject* panel = UIFactory::CreateObject("RacePanel", &canvas->transform());
    UIFactory::Stretch(panel);
    ui->racePanel = panel;
    Transform* p = &panel->transform();
    auto& r = ui->racingUI;
    const Vector2 topLeft{0, 1}, top{0.5f, 1}, topRight{1, 1}, centre{0.5f, 0.5f};
    r.rank = Label("Rank", p, topLeft, {110, -28}, {430, 90}, 80);
    r.lap = Label("Lap", p, topLeft, {110, -118}, {430, 50}, 46);
    r.currentLapTime = Label("Current", p, topLeft, {110, -168}, {430, 34}, 30);
    r.totalTime = Label("Total", p, topLeft, {110, -202}, {430, 34}, 30);
    r.previousLapTime = Label("Last", p, topLeft, {110, -236}, {430, 30}, 26);
    r.bestLapTime = Label("Best", p, topLeft, {110, -266}, {430, 30}, 26);
    r.raceInfo = Label("RaceInfo", p, top, {0, -150}, {900, 60}, 42);
    r.countdown = Label("Countdown", p, centre, {0, 120}, {400, 240}, 220);
    r.wrongwayText = Label("WrongWay", p, centre, {0, 260}, {600, 80}, 64);
    r.finishedText = Label("Finished", p, centre, {0, 0}, {1200, 120}, 96);
    for (int i = 0; i < 8; ++i)
        r.inRaceStandings.emplace_back(Row("Standing " + std::to_string(i + 1), p, -294.0f - 36.0f * i));
    auto& v = ui->vehicleUI;
    v.currentSpeed = Label("Speed", p, topRight, {-110, -420}, {240, 70}, 64);
    v.currentGear = Label("Gear", p, topRight, {-110, -490}, {80, 44}, 40);
    v.nitroBar = UIFactory::CreateImage("Nitro", p, Color::white());
    v.nitroBar->type = ImageType::Filled;
    UIFactory::Place(&v.nitroBar->gameObject(), topRight, {-110, -540}, {300, 16}, topRight);
    GameObject* needle = &UIFactory::CreateImage("Needle", p, Color::white())->gameObject();
    UIFactory::Place(needle, topRight, {-230, -450}, {120, 8}, {1, 0.5f});
    v.needle = needle->GetComponent<RectTransform>();
    return ui;
}

void BM_HudFrame(benchmark::State& state) {
    Log::SetQuiet(true);
    Engine engine;
    engine.GetSystem<RenderSystem>().SetScreenSize(1280, 720);
    engine.GetSystem<EventSystem>().readsInput = false;
    benchrace::StartRace(engine, 12.0, 5.0);
    // The race scene's own HUD when it has one; else the stand-in, registered as the race's screens.
    game::RaceUI* ui = game::RaceUI::instance;
    if (!ui) ui = BuildHud();
    for (int i = 0; i < 10; ++i) engine.Frame(1.0 / 60.0);
    ui->RefreshInRaceStandings();
    game::Statistics* player = ui->player.get();
    if (!player) {
        state.SkipWithError("no player found by the HUD");
        return;
    }
    UISystem& uiSystem = engine.GetSystem<UISystem>();
    for (int i = 0; i < 120; ++i) {  // two seconds of clock: every buffer at its size
        player->Update();
        ui->Update();
        uiSystem.Render();
    }
    long long allocations = 0;
    double micros = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        player->Update();  // the lap and race clocks move on one frame
        const long long before = g_allocations.load();
        const auto t0 = Clock::now();
        ui->Update();
        uiSystem.Render();
        const auto t1 = Clock::now();
        allocations += g_allocations.load() - before;
        micros += std::chrono::duration<double, std::micro>(t1 - t0).count();
        ++frames;
    }
    state.counters["us_per_frame"] = micros / static_cast<double>(frames);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    PreferenceStore::Close();
}
BENCHMARK(BM_HudFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
