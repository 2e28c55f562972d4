/*
 * Gives the HUD tests a race scene made of plain widgets, with fakes for the services a race
 * reports to. The ScreensFixture constructor opens a preference store in a temporary folder and
 * registers scene builders by name. LoadRace then loads such a scene and links its RaceUI as the
 * race's screens, and AddRacer puts racers into the standings one at a time, which needs the rank
 * manager of a loaded race. The links, the build counts and the store are static, so the
 * constructor clears the counts and the destructor drops the links and closes the store.
 */
#pragma once
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "game/hud/RaceUI.h"
#include "game/race/RaceLinks.h"
#include "game/race/RaceManager.h"
#include "game/race/RankManager.h"
#include "game/race/Statistics.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempDir.h"

namespace screenstest {

using eng::GameObject;

// Keeps events in the order they arrive. ProgressionComplete joins its two strings with a bar, so
// "a" and "b" are stored as "a|b". Resource events are dropped.
struct RecordingAnalytics : game::RaceLinks::Analytics {
    std::vector<std::string> designs, progressions;
    void DesignEvent(const std::string& name) override { designs.push_back(name); }
    void ProgressionComplete(const std::string& a, const std::string& b) override {
        progressions.push_back(a + "|" + b);
    }
    void ResourceSource(const std::string&, int, const std::string&, const std::string&) override {}
};

// Records and plays nothing. ReplayPercent returns whatever a test put into percent and has no tie
// to TotalFrames, and the list of recorded racers is always empty.
struct FakeReplay : game::RaceLinks::Replay {
    float percent = 0.0f;
    void GetRacersAndStartRecording(const std::vector<game::Statistics*>&) override {}
    void StopRecording() override {}
    int TotalFrames() const override { return 100; }
    void StartPlayback() override {}
    std::vector<eng::GameObject*> RecordedRacers() const override { return {}; }
    float ReplayPercent() const override { return percent; }
};

// A drift scorer with fixed values.
class FakeDrift : public eng::Component, public game::RaceLinks::DriftPoints {
public:
    // Zero until a test sets them. Being a component as well as a DriftPoints, one object can sit
    // on a racer and also be handed to the HUD as a link.
    float total = 0, best = 0, longest = 0;
    float totalDriftPoints() const override { return total; }
    float bestDrift() const override { return best; }
    float longestDrift() const override { return longest; }
};

// How many times each stub scene was built, by name; the stubs only count.
inline std::vector<std::pair<std::string, int>>& Builds() {
    // A static local of an inline function is a single object for the whole program, so each file
    // that includes this header counts into the same list.
    static std::vector<std::pair<std::string, int>> builds;
    return builds;
}
// A scene not built since the list was last cleared has no entry and gives 0.
inline int BuildsOf(const std::string& name) {
    for (const auto& [n, count] : Builds())
        if (n == name) return count;
    return 0;
}
inline void CountBuild(const std::string& name) {
    // Bound by reference, so the increment reaches the stored pair; a copy would lose it. A name
    // gets a new entry only when none is found, which lets BuildsOf stop at the first match.
    for (auto& [n, count] : Builds())
        if (n == name) {
            ++count;
            return;
        }
    Builds().emplace_back(name, 1);
}

constexpr const char* kRaceScene = "Screens Race";
constexpr int kResultRows = 5;

// A race scene without a track: a race manager that finds no grid slots (so nobody races), a rank
// manager, and a RaceUI whose every panel, text, image and bar is a fixture-built widget.
inline void BuildScreensRace(eng::Scene& scene) {
    // Counted under the scene's own name, because this builder serves both "Screens Race" and
    // "Free Mode".
    CountBuild(scene.name());
    GameObject* carTemplate = GameObject::Create("Player Template");
    // Switched off, so the template is only something for playerCar to point at and not an active
    // car in the scene.
    carTemplate->SetActive(false);
    auto* race = GameObject::Create("RaceManager")->AddComponent<game::RaceManager>();
    race->playerCar = carTemplate;
    GameObject::Create("RankManager")->AddComponent<game::RankManager>();

    GameObject* canvas = eng::UIFactory::CreateCanvas("RaceScreens", 30);
    eng::Transform* root = &canvas->transform();
    auto* ui = GameObject::Create("RaceUI")->AddComponent<game::RaceUI>();
    auto panel = [&](const char* name, eng::Transform* parent) {
        return eng::UIFactory::CreateObject(name, parent);
    };
    // Texts start empty, so any words a test finds in one were written after the scene was built.
    auto text = [&](const char* name, eng::Transform* parent) {
        return eng::UIFactory::CreateText(name, parent, "", 30, eng::Color::white());
    };
    // The seven state panels are siblings under the canvas, so switching one off does not hide
    // another.
    ui->startingGridPanel = panel("StartingGridPanel", root);
    ui->racePanel = panel("RacePanel", root);
    ui->pausePanel = panel("PausePanel", root);
    ui->settingsPanel = panel("SettingsPanel", root);
    ui->failRacePanel = panel("FailRacePanel", root);
    ui->raceCompletePanel = panel("RaceCompletePanel", root);
    ui->replayPanel = panel("ReplayPanel", root);
    eng::Transform* complete = &ui->raceCompletePanel->transform();
    // The two result panels hang under the complete panel and so disappear with it, whatever their
    // own switches say.
    ui->raceResultsPanel = panel("RaceResultsPanel", complete);
    ui->driftResultsPanel = panel("DriftResultsPanel", complete);
    for (int i = 0; i < kResultRows; ++i) {
        // The temporary string lives until the end of the whole statement, so the pointer from
        // c_str() stays valid during the call.
        GameObject* rowObject = panel(("Row" + std::to_string(i)).c_str(), &ui->raceResultsPanel->transform());
        auto* row = rowObject->AddComponent<game::RacerInfoUI>();
        eng::Transform* r = &rowObject->transform();
        row->position = text("Position", r);
        row->name = text("Name", r);
        row->vehicleName = text("Vehicle", r);
        row->bestLapTime = text("Best", r);
        row->totalTime = text("Total", r);
        // Rows are added from the top, so raceResults[0] is "Row0" and shows the first place.
        ui->raceResults.emplace_back(row);
    }
    eng::Transform* drift = &ui->driftResultsPanel->transform();
    ui->driftResults.totalPoints = text("TotalPoints", drift);
    ui->driftResults.driftRaceTime = text("DriftTime", drift);
    ui->driftResults.bestDrift = text("BestDrift", drift);
    ui->driftResults.longestDrift = text("LongestDrift", drift);
    ui->driftResults.gold = eng::UIFactory::CreateImage("Gold", drift, eng::Color::white());
    ui->driftResults.silver = eng::UIFactory::CreateImage("Silver", drift, eng::Color::white());
    ui->driftResults.bronze = eng::UIFactory::CreateImage("Bronze", drift, eng::Color::white());
    ui->rewardTexts.rewardCurrency = text("Coins", complete);
    ui->rewardTexts.rewardVehicle = text("VehicleUnlock", complete);
    ui->rewardTexts.rewardTrack = text("TrackUnlock", complete);
    ui->failTitle = text("FailTitle", &ui->failRacePanel->transform());
    ui->failReason = text("FailReason", &ui->failRacePanel->transform());
    ui->progressBar = eng::UIFactory::CreateImage("ReplayBar", &ui->replayPanel->transform(), eng::Color::white());
    // With the Filled type the drawn part follows fillAmount, which is the value the replay bar
    // test reads.
    ui->progressBar->type = eng::ImageType::Filled;
    ui->loadingBar = eng::UIFactory::CreateSlider("LoadingBar", root, 0.0f, 1.0f, 0.0f);
    // The fade has a canvas of its own and starts at alpha 0, fully transparent, so it covers
    // nothing until a fade raises the alpha.
    GameObject* fadeCanvas = eng::UIFactory::CreateCanvas("ScreenFade", 100);
    ui->screenFade = eng::UIFactory::CreateImage("Fade", &fadeCanvas->transform(), eng::Color(0, 0, 0, 0));
    ui->fadeOnStart = false;  // the start fade is the HUD's; these tests start it themselves
}

// Leaves a single object named after the scene, such as "Stub Main Menu". What tells a test that
// the scene was loaded is the count.
inline void BuildStub(eng::Scene& scene) {
    CountBuild(scene.name());
    GameObject::Create("Stub " + scene.name());
}

// A real store in a temporary folder with "MasterVolume" 0.6, the race scene above registered as
// "Screens Race", and stub scenes "Main Menu" and "Durby Mode0" .. "Durby Mode6" that only count
// their loads. Links the race reports to (analytics, replay) are the fixture's recorders.
class ScreensFixture : public test::EngineTest {
protected:
    static constexpr float kMasterVolume = 0.6f;

    ScreensFixture() {
        // Not an ASSERT, because gtest's fatal assertions cannot be used in a constructor. The
        // folder already exists here, since members are built before this body runs.
        EXPECT_TRUE(eng::PreferenceStore::Open(dir.path()));
        eng::PreferenceStore::SetFloat("MasterVolume", kMasterVolume);
        // The counts outlive a test, so each one starts from an empty list.
        Builds().clear();
        eng::SceneManager::Register(kRaceScene, BuildScreensRace);
        eng::SceneManager::Register("Free Mode", BuildScreensRace);
        eng::SceneManager::Register("Main Menu", BuildStub);
        for (int i = 0; i < 7; ++i) eng::SceneManager::Register("Durby Mode" + std::to_string(i), BuildStub);
        // Points into this fixture, so the destructor has to clear it. The replay link is left for
        // the tests that need one.
        game::RaceLinks::analytics = &analytics;
    }
    // This body runs before the members are destroyed, so the links are dropped while analytics is
    // still alive and the store is closed while its folder is still there. Time scale and volume
    // are shared by the whole program and go back to 1 for the next test.
    ~ScreensFixture() override {
        game::RaceLinks::screens = nullptr;
        game::RaceLinks::analytics = nullptr;
        game::RaceLinks::replay = nullptr;
        game::RaceUI::loadingScreen = nullptr;
        eng::Time::SetTimeScale(1.0f);
        eng::AudioListener::SetVolume(1.0f);
        eng::PreferenceStore::Close();
    }

    // Loads the race scene (under another name when asked) and registers its RaceUI as the race's
    // screens, as the HUD does when it wakes.
    game::RaceUI& LoadRace(const std::string& name = kRaceScene) {
        EXPECT_TRUE(engine.LoadSceneNow(name));
        game::RaceUI* found = GameObject::FindObjectOfType<game::RaceUI>();
        EXPECT_NE(found, nullptr);
        // The returned reference is good until the next scene load, so tests that loop over cases
        // call LoadRace again and take the new one.
        game::RaceLinks::screens = found;
        return *found;
    }
    // Needs a loaded race scene, because the instance is dereferenced.
    static game::RaceManager& Race() { return *game::RaceManager::instance; }
    static std::string ActiveScene() { return eng::SceneManager::GetActiveScene().name(); }
    static float Alpha(const game::RaceUI& ui) { return ui.screenFade->color().a; }

    // A racer record in the scene, listed in the standings at the next free place.
    game::Statistics& AddRacer(const std::string& name, const std::string& tag = "Opponent") {
        GameObject* go = GameObject::Create(name);
        go->SetTag(tag);
        auto* stats = go->AddComponent<game::Statistics>();
        stats->racerDetails.racerName = name;
        stats->racerDetails.vehicleName = name + "'s truck";
        game::RankManager& ranks = *game::RankManager::instance;
        // The place is the count before the increment and the rank is the count after it: the
        // second racer goes into racerRanks[1] with rank 2. The list is indexed and not grown, so
        // it must already have an entry at that place.
        ranks.racerRanks[static_cast<size_t>(ranks.totalRacers)].racer = go;
        ++ranks.totalRacers;
        // Keeps everybody counted as still in the race; a test that wants a racer out has to
        // change that itself.
        ranks.currentRacers = ranks.totalRacers;
        stats->rank = ranks.totalRacers;
        return *stats;
    }

    // Runs frames until the active scene is another one than `from` (or the time is up).
    bool RunUntilSceneLeaves(const eng::Scene* from, double seconds = 6.0) {
        // Counts 0.02 seconds to a frame, so the default 6 seconds come to about 300 frames.
        for (int i = 0; i < static_cast<int>(seconds / 0.02); ++i) {
            RunFrames(1);
            // Scenes are told apart by address, and the old pointer is only compared, never read,
            // so it does not matter if that scene is already gone.
            if (&eng::SceneManager::GetActiveScene() != from) return true;
        }
        return false;
    }

    test::TempDir dir;
    RecordingAnalytics analytics;
    // Built before the constructor body, so it also holds what the setup and LoadRace log. Clear
    // it first when counting the lines of a single call.
    eng::LogCapture log;
};

}  // namespace screenstest
