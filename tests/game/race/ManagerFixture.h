/*
 * Shared ground for tests of RaceManager: recorders that plug into RaceLinks, templates for test
 * racers and a builder for a small race scene. The constructor opens the store and registers the
 * templates; a test then fills SceneOptions, calls LoadRace and runs frames. LoadRace connects
 * only the screens recorder, so a test that wants sounds or analytics must connect a recorder
 * itself. The destructor undoes the links and the global settings, which would otherwise reach
 * into the next test.
 */
#pragma once
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/store/PreferenceStore.h"
#include "game/race/DataLoader.h"
#include "game/race/RaceLinks.h"
#include "game/race/RaceManager.h"
#include "game/race/Statistics.h"
#include "game/vehicles/PlayerControl.h"
#include "game/vehicles/VehicleDrive.h"
#include "game/vehicles/VehicleDriveSettings.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempDir.h"

namespace managertest {

// A drive that only holds the flags the race sets.
class HeldDrive : public game::VehicleDrive {
public:
    float speed() const override { return 0.0f; }
    float topSpeed() const override { return 100.0f; }
    int currentGear() const override { return 0; }
};

// Records what the race shows and plays.
struct RecordingScreens : game::RaceLinks::Screens {
    // Holds the latest text, while the list below keeps them all in order, so a test can check
    // both what is shown now and how it got there.
    std::string countdown;
    std::vector<std::string> countdowns, infos;
    int panelUpdates = 0, standingsRefreshes = 0;
    void SetCountDownText(const std::string& value) override {
        countdown = value;
        countdowns.push_back(value);
    }
    // Only the text is kept; the duration and the colour are dropped.
    void RaceInfo(const std::string& info, float, eng::Color) override { infos.push_back(info); }
    void RefreshInRaceStandings() override { ++standingsRefreshes; }
    void UpdateUIPanels() override { ++panelUpdates; }
    // The calls from here on are accepted and leave no trace in this recorder.
    void SetFailRace(const std::string&, const std::string&) override {}
    void SetRewardText(const std::string&, const std::string&, const std::string&) override {}
    void DisableRacePanelChildren() override {}
    void SetFinishedText(const std::string&) override {}
    void ScreenFadeOut(float) override {}
};
struct RecordingSounds : game::RaceLinks::Sounds {
    // Whatever SetMusicStart stores is handed back by musicStart, so a change made by the race or
    // by a test is seen by the next reader.
    MusicStart start = MusicStart::Immediate;
    int musicStarts = 0, counts = 0, goes = 0;
    MusicStart musicStart() const override { return start; }
    void SetMusicStart(MusicStart m) override { start = m; }
    void StartMusic() override { ++musicStarts; }
    void PlayDefaultSound(DefaultSound s) override {
        // Only the countdown and start sounds are counted; others pass unnoticed.
        if (s == DefaultSound::Countdown) ++counts;
        if (s == DefaultSound::StartRace) ++goes;
    }
};
struct RecordingAnalytics : game::RaceLinks::Analytics {
    std::vector<std::string> events;
    // Keeps design events only; progressions and resources are ignored.
    void DesignEvent(const std::string& name) override { events.push_back(name); }
    void ProgressionComplete(const std::string&, const std::string&) override {}
    void ResourceSource(const std::string&, int, const std::string&, const std::string&) override {}
};

// The defaults give a complete scene, so a test names only what differs. The first hook runs
// before anything is built, and settings runs last, when the manager already has its route, grid
// and cars and may have them replaced.
struct SceneOptions {
    int slots = 4;
    int waypoints = 8;
    int opponentTemplates = 3;
    bool playerTemplate = true;
    bool dataLoader = true;
    bool screens = true;          // the recording screens are registered
    std::function<void()> first;  // builds what must wake before the manager (a profile)
    std::function<void(game::RaceManager&)> settings;
};

// A headless race scene: a ring of waypoints, a grid of slots behind the first one, a race manager
// with test racers ("Test/Player", "Test/Opponent<i>") and a real store in a temporary folder.
class ManagerFixture : public test::EngineTest {
protected:
    ManagerFixture() {
        // EXPECT is used because the ASSERT macros cannot be used in a constructor.
        EXPECT_TRUE(eng::PreferenceStore::Open(dir.path()));
        RegisterRacers();
    }
    ~ManagerFixture() override {
        // The links point at recorders that may be members of a fixture. This body runs before the
        // members are destroyed, so no link is left pointing at a dead recorder.
        game::RaceLinks::screens = nullptr;
        game::RaceLinks::sounds = nullptr;
        game::RaceLinks::analytics = nullptr;
        // Time scale, volume and the drive override are global, so they go back to normal here
        // whatever the test did to them.
        eng::Time::SetTimeScale(1.0f);
        eng::AudioListener::SetVolume(1.0f);
        game::VehicleDriveSettings::overrideBehaviour = false;
        eng::PreferenceStore::Close();
    }

    static void RegisterRacers() {
        auto racer = [](std::string name, std::string tag) {
            // The factory runs later, when a template is loaded, so it keeps its own copies of the
            // name and the tag.
            return [name, tag] {
                auto* go = eng::GameObject::Create(name);
                go->SetTag(tag);
                go->AddComponent<HeldDrive>();
                go->AddComponent<game::Statistics>();
                eng::GameObject::Create("Body", &go->transform());
                return go;
            };
        };
        eng::Resources::RegisterTemplate("Test/Player", racer("Player", "Player"));
        // These eight templates set the limit for opponentTemplates, which counts through the same
        // names from 0.
        for (int i = 0; i < 8; ++i)
            eng::Resources::RegisterTemplate("Test/Opponent" + std::to_string(i),
                                             racer("Opponent" + std::to_string(i), "Opponent"));
    }

    game::RaceManager& LoadRace(const SceneOptions& o = {}) {
        // Linked before the scene loads, so the manager can reach the screens from its very first
        // moment. With the option off, the link is left as it was.
        if (o.screens) game::RaceLinks::screens = &screens;
        game::RaceManager* manager = nullptr;
        LoadScene([&](eng::Scene&) {
            if (o.first) o.first();
            auto* route = eng::GameObject::Create("Route");
            for (int i = 0; i < o.waypoints; ++i) {
                // Spreads the waypoints evenly on a circle of radius 50. With 8 of them the step
                // is 45 degrees: the first lies at x 0, z -50 and the third at x 50, z 0.
                const float a = 2.0f * 3.14159265f * static_cast<float>(i) / static_cast<float>(o.waypoints);
                auto* w = eng::GameObject::Create("Waypoint " + std::to_string(i + 1), &route->transform());
                w->transform().SetPosition({50.0f * std::sin(a), 0.5f, -50.0f * std::cos(a)});
            }
            auto* grid = eng::GameObject::Create("SpawnPoints");
            for (int i = 0; i < o.slots; ++i) {
                auto* s = eng::GameObject::Create("Slot " + std::to_string(i + 1), &grid->transform());
                // Two columns, each slot 6 further back: slot 1 at x 0, z -50, slot 2 at x 4, z
                // -56, slot 3 at x 0, z -62. The first slot shares its place with the first
                // waypoint.
                s->transform().SetPosition({static_cast<float>(i % 2) * 4.0f, 0.5f, -50.0f - 6.0f * i});
            }
            auto* holder = eng::GameObject::Create("RaceManager");
            manager = holder->AddComponent<game::RaceManager>();
            if (o.dataLoader) holder->AddComponent<game::DataLoader>();
            // The manager gets its fields after it has been added, so they are not yet set while
            // AddComponent runs.
            manager->pathContainer = route;
            manager->spawnpointContainer = grid;
            if (o.playerTemplate) manager->playerCar = eng::Resources::Load("Test/Player");
            for (int i = 0; i < o.opponentTemplates; ++i)
                manager->opponentCars.emplace_back(eng::Resources::Load("Test/Opponent" + std::to_string(i)));
            if (o.settings) o.settings(*manager);
        });
        // The reference points into the loaded scene and is good only until the next load.
        return *manager;
    }

    static std::vector<game::Statistics*> Racers() {
        std::vector<game::Statistics*> out;
        eng::GameObject::FindObjectsOfType(out);
        return out;
    }
    // The grid slot (1-based) a racer stands on, 0 if none.
    int SlotOf(const eng::GameObject& racer) const {
        auto* grid = eng::GameObject::Find("SpawnPoints");
        for (int i = 0; i < grid->transform().childCount(); ++i)
            if (eng::Vector3::Distance(grid->transform().GetChild(i)->position(),
                                       racer.transform().position()) < 0.01f)
                return i + 1;
        return 0;
    }

    // The store lives in this folder; the destructor closes the store first, and the folder goes
    // afterwards with the other members.
    test::TempDir dir;
    RecordingScreens screens;
};

}  // namespace managertest
