/*
 * Builds a whole race scene without a window, so that HUD tests can change a value and read the
 * text it leads to. LoadHud registers the racer templates, then builds the route, the grid, the
 * manager that ties them together and the rank manager, and last calls BuildHud for the race
 * screen. HudDrive and HudDrift return plain fields, so a test picks the readings itself instead
 * of driving for them. LoadHud has to run before a test uses race, ui or StartNow, as the pointers
 * are null until then.
 */
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/math/Vector3.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "game/hud/RaceUI.h"
#include "game/hud/RacerInfoUI.h"
#include "game/race/DataLoader.h"
#include "game/race/ProgressTracker.h"
#include "game/race/RaceLinks.h"
#include "game/race/RaceManager.h"
#include "game/race/RankManager.h"
#include "game/race/Statistics.h"
#include "game/race/route/WaypointCircuit.h"
#include "game/race/track/SpawnpointContainer.h"
#include "game/vehicles/LightDrive.h"
#include "game/vehicles/VehicleDrive.h"
#include "game/vehicles/VehicleDriveSettings.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempDir.h"

namespace hudtest {

// A drive whose readings are whatever the test says.
class HudDrive : public game::VehicleDrive {
public:
    // Read through the overrides at each call, so a new value counts from the HUD's next update.
    float testSpeed = 0.0f;
    int testGear = 1;
    float speed() const override { return testSpeed; }
    // Fixed, so a needle position can be worked out: a testSpeed of 100 is half the top speed.
    float topSpeed() const override { return 200.0f; }
    int currentGear() const override { return testGear; }
};

// A drift scorer whose values are whatever the test says.
class HudDrift : public eng::Component, public game::RaceLinks::DriftPoints {
public:
    // The multiplier starts at 0 as well, not at 1; a test that wants a product has to set it.
    float total = 0, current = 0, multiplier = 0;
    float totalDriftPoints() const override { return total; }
    float currentDriftPoints() const override { return current; }
    float driftMultiplier() const override { return multiplier; }
};

// One row of a racer list, with every text of a row.
inline game::RacerInfoUI* MakeRow(const std::string& name, eng::Transform* parent) {
    eng::GameObject* go = eng::UIFactory::CreateObject(name, parent);
    auto* row = go->AddComponent<game::RacerInfoUI>();
    // Each text is a child of the row's own object, so hiding or destroying the row takes its
    // texts along. They start empty, so anything found in them later was written by the code under
    // test.
    auto text = [&](const char* what) {
        return eng::UIFactory::CreateText(what, &go->transform(), "", 26, eng::Color::white());
    };
    row->position = text("Position");
    row->name = text("Name");
    row->vehicleName = text("Vehicle");
    row->bestLapTime = text("Best");
    row->totalTime = text("Total");
    return row;
}

// The defaults leave more rows than racers, 8 against 4, so the lists have spare rows as well as
// filled ones.
struct HudOptions {
    // Counts the player too: 4 means three opponents. LoadHud registers eight opponent templates,
    // so 9 is the most that can be filled.
    int racers = 4;
    int rows = 8;                  // rows of the grid, standings and result lists
    bool widgets = true;           // the HUD widgets; false: a RaceUI with none
    bool lightDrive = false;       // the player drives a LightDrive instead of the test drive
    bool raceUI = true;
    // Called once the manager has its route, grid and cars, so it can override any of them, but
    // before the rank manager and the HUD are made.
    std::function<void(game::RaceManager&)> settings = nullptr;
};

// A headless race scene ("Hud Track"): a ring route, a grid, a race manager (countdown 3 s after the
// load) with racers "Hud/Player" and "Hud/Opponent<i>" (test drive, statistics, progress tracker, a
// drift scorer), the standings, and last in the scene a "RaceUI" with HUD widgets on a canvas built
// here in place of the game's layout. A real store in a temporary folder.
class HudFixture : public test::EngineTest {
protected:
    // The screens link is static, so it is cleared at both ends: nothing set by an earlier test
    // comes in, and nothing set here goes on to the next.
    HudFixture() {
        EXPECT_TRUE(eng::PreferenceStore::Open(dir.path()));
        game::RaceLinks::screens = nullptr;
    }
    ~HudFixture() override {
        game::RaceLinks::screens = nullptr;
        // The time scale and the speed units are static too. A test that pauses the game or
        // switches the units would otherwise change the tests after it.
        eng::Time::SetTimeScale(1.0f);
        game::VehicleDriveSettings::units = game::VehicleDriveSettings::Units::KMH;
        eng::PreferenceStore::Close();
    }

    // Static, so the template functions can call it without holding on to a fixture.
    static eng::GameObject* MakeRacer(const std::string& name, const std::string& tag, bool light) {
        auto* go = eng::GameObject::Create(name);
        go->SetTag(tag);
        // Opponents always get the test drive; only the player can have a LightDrive, and then
        // there is no testSpeed or testGear to set.
        if (light)
            go->AddComponent<game::LightDrive>();
        else
            go->AddComponent<HudDrive>();
        go->AddComponent<game::Statistics>();
        go->AddComponent<game::ProgressTracker>();
        go->AddComponent<HudDrift>();
        return go;
    }

    game::RaceManager& LoadHud(const HudOptions& o = {}) {
        // Copied out so that the template function can hold it by value. The options may be a
        // temporary that is gone by the time a racer is made from the template.
        const bool light = o.lightDrive;
        // The templates must be registered before the load, because the scene asks Resources for
        // them while it is being built.
        eng::Resources::RegisterTemplate("Hud/Player", [light] { return MakeRacer("Player", "Player", light); });
        for (int i = 0; i < 8; ++i)
            eng::Resources::RegisterTemplate("Hud/Opponent" + std::to_string(i), [i] {
                return MakeRacer("Opponent" + std::to_string(i), "Opponent", false);
            });
        LoadScene(
            [&](eng::Scene&) {
                auto* route = eng::GameObject::Create("Route");
                for (int i = 0; i < 16; ++i) {
                    // The 16 waypoints stand 22.5 degrees apart on a ring of radius 60. The first,
                    // with a = 0, is at (0, 0.5, -60); the fifth, a quarter turn on, is at (60,
                    // 0.5, 0).
                    const float a = 6.2831853f * static_cast<float>(i) / 16.0f;
                    auto* w = eng::GameObject::Create("Waypoint " + std::to_string(i + 1), &route->transform());
                    w->transform().SetPosition({60.0f * std::sin(a), 0.5f, -60.0f * std::cos(a)});
                }
                // Added after the loop, so the circuit finds its waypoints already in place as
                // children.
                route->AddComponent<game::WaypointCircuit>();
                auto* grid = eng::GameObject::Create("SpawnPoints");
                auto* container = grid->AddComponent<game::SpawnpointContainer>();
                for (int i = 0; i < o.racers; ++i) {
                    auto* s = eng::GameObject::Create("Slot " + std::to_string(i + 1), &grid->transform());
                    // Two staggered columns stretching back from the first waypoint: slot 1 at x =
                    // 0, z = -70, slot 2 at x = 4, z = -76, slot 3 at x = 0, z = -82.
                    s->transform().SetPosition({static_cast<float>(i % 2) * 4.0f, 0.5f, -70.0f - 6.0f * i});
                    container->spawnpoints.emplace_back(s);
                }
                auto* holder = eng::GameObject::Create("RaceManager");
                race = holder->AddComponent<game::RaceManager>();
                holder->AddComponent<game::DataLoader>();
                race->pathContainer = route;
                race->spawnpointContainer = grid;
                race->playerCar = eng::Resources::Load("Hud/Player");
                // One fewer than the racers, as the player takes a place: 4 racers load Opponent0
                // to Opponent2. With a single racer the loop does nothing.
                for (int i = 0; i < o.racers - 1; ++i)
                    race->opponentCars.emplace_back(eng::Resources::Load("Hud/Opponent" + std::to_string(i)));
                race->totalRacers = o.racers;
                if (o.settings) o.settings(*race);
                eng::GameObject::Create("RankManager")->AddComponent<game::RankManager>();
                // Last in the scene: only its execution order puts its start before the manager's.
                if (o.raceUI) BuildHud(o);
            },
            "Hud Track");
        // The scene owns the manager, so the reference and the race pointer are good until the
        // next load.
        return *race;
    }

    // Sets ui even when no widgets are wanted. That leaves a RaceUI whose widget references are
    // all unset, for checking that it copes without them.
    void BuildHud(const HudOptions& o) {
        eng::GameObject* canvas = eng::UIFactory::CreateCanvas("RaceHUD", 10);
        ui = canvas->AddComponent<game::RaceUI>();
        if (!o.widgets) return;
        auto text = [&](const char* name, eng::Transform* parent) {
            return eng::UIFactory::CreateText(name, parent, "", 30, eng::Color::white());
        };
        eng::GameObject* panel = eng::UIFactory::CreateObject("RacePanel", &canvas->transform());
        // Handed over as one object, so the race screen can show or hide everything built under it
        // together.
        ui->racePanel = panel;
        eng::Transform* p = &panel->transform();
        auto& r = ui->racingUI;
        r.rank = text("Rank", p);
        r.lap = text("Lap", p);
        r.currentLapTime = text("Current", p);
        r.previousLapTime = text("Last", p);
        r.bestLapTime = text("Best", p);
        r.totalTime = text("Total", p);
        r.countdown = text("Countdown", p);
        r.raceInfo = text("RaceInfo", p);
        r.wrongwayText = text("WrongWay", p);
        r.wrongwayImage = eng::UIFactory::CreateImage("WrongWayIcon", p, eng::Color::white());
        // The finished text sits two levels down, as a styled banner would.
        eng::GameObject* banner = eng::UIFactory::CreateObject("Banner", p);
        eng::GameObject* inner = eng::UIFactory::CreateObject("BannerInner", &banner->transform());
        // Lies beside the text's parent, not under it, so it shows only if the banner itself is
        // active.
        eng::UIFactory::CreateImage("BannerBack", &banner->transform(), eng::Color::white());
        r.finishedText = text("Finished", &inner->transform());
        eng::GameObject* standings = eng::UIFactory::CreateObject("Standings", p);
        for (int i = 0; i < o.rows; ++i)
            r.inRaceStandings.emplace_back(MakeRow("Standing " + std::to_string(i + 1), &standings->transform()));

        // Unlike the results panel, this one is not handed to the RaceUI, which gets just the
        // rows.
        eng::GameObject* gridPanel = eng::UIFactory::CreateObject("GridPanel", &canvas->transform());
        for (int i = 0; i < o.rows; ++i)
            ui->startingGrid.emplace_back(MakeRow("Grid " + std::to_string(i + 1), &gridPanel->transform()));
        eng::GameObject* results = eng::UIFactory::CreateObject("ResultsPanel", &canvas->transform());
        ui->raceResultsPanel = results;
        for (int i = 0; i < o.rows; ++i)
            ui->raceResults.emplace_back(MakeRow("Result " + std::to_string(i + 1), &results->transform()));
        // Left empty: the panel can be shown or hidden but has no rows to fill.
        ui->driftResultsPanel = eng::UIFactory::CreateObject("DriftResultsPanel", &canvas->transform());

        eng::GameObject* drift = eng::UIFactory::CreateObject("DriftPanel", &canvas->transform());
        auto& d = ui->driftUI;
        d.driftPanel = drift;
        d.totalDriftPoints = text("DriftTotal", &drift->transform());
        d.currentDriftPoints = text("DriftCurrent", &drift->transform());
        d.driftMultiplier = text("DriftMultiplier", &drift->transform());
        d.driftStatus = text("DriftStatus", &drift->transform());
        d.goldPoints = text("Gold", &drift->transform());
        d.silverPoints = text("Silver", &drift->transform());
        d.bronzePoints = text("Bronze", &drift->transform());

        eng::GameObject* cluster = eng::UIFactory::CreateObject("Speedometer", &canvas->transform());
        auto& v = ui->vehicleUI;
        v.currentSpeed = text("Speed", &cluster->transform());
        v.currentGear = text("Gear", &cluster->transform());
        v.nitroBar = eng::UIFactory::CreateImage("Nitro", &cluster->transform(), eng::Color::white());
        // Only a filled image is drawn in part according to its fill amount, which is how the bar
        // shows a level.
        v.nitroBar->type = eng::ImageType::Filled;
        eng::GameObject* needle = eng::UIFactory::CreateObject("Needle", &cluster->transform());
        // The needle has no picture; its transform is enough to check where it points.
        v.needle = needle->GetComponent<eng::RectTransform>();
    }

    // The race goes at once: no countdown.
    void StartNow() {
        // StartRace comes first and the state is set after it, so Racing is what remains whatever
        // state StartRace chose.
        race->StartRace();
        race->raceState = game::RaceManager::RaceState::Racing;
    }
    // Looked up by tag on each call, because the player is made from a template and not by the
    // fixture. Null if no player is in the scene, so a test should check before use.
    static game::Statistics* PlayerStats() {
        auto* go = eng::GameObject::FindWithTag("Player");
        return go ? go->GetComponent<game::Statistics>() : nullptr;
    }
    static std::string Shown(const eng::Ref<eng::Text>& t) { return t ? t->text() : "<none>"; }

    // Holds the store's files. The destructor closes the store in its body, before this member is
    // destroyed.
    test::TempDir dir;
    game::RaceManager* race = nullptr;
    game::RaceUI* ui = nullptr;
};

}  // namespace hudtest
