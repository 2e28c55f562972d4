/*
 * Drives the RaceUI methods that leave, pause or start a race, and checks which scene follows,
 * when, and how the clock, the volume and the stored arena are left. Each test gets a race screen
 * from LoadRace(), calls the methods as a button would, lets time pass where needed, and looks at
 * the active scene, the race state or the recorded events. LevelInt outlives a scene, so tests
 * whose result depends on it write it before the press. Once a race scene has left, the RaceUI
 * reference from it must not be used.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/store/PreferenceStore.h"
#include "game/hud/RaceUI.h"
#include "game/race/RaceManager.h"
#include "tests/game/hud/ScreensFixture.h"

namespace {

using game::RaceManager;
using game::RaceUI;
using State = RaceManager::RaceState;
using screenstest::BuildsOf;
using screenstest::kRaceScene;
using screenstest::ScreensFixture;

class LeaveSceneTest : public ScreensFixture {};

// The next arena is the stored number plus one, or 0 when that passes 6. It is no remainder: 9
// also leads to 0, where 10 modulo 7 would be 3. A stored -1 becomes 0, and a missing key counts
// as 0 and leads to 1.
TEST_F(LeaveSceneTest, NextArenaFollowsTheStoredArenaAndStoresTheNewOne) {
    const struct {
        int stored;  // -100: none stored
        const char* loads;
        int written;
    } cases[] = {{6, "Durby Mode0", 0}, {2, "Durby Mode3", 3},  {0, "Durby Mode1", 1},
                 {9, "Durby Mode0", 0}, {-1, "Durby Mode0", 0}, {-100, "Durby Mode1", 1}};
    for (const auto& c : cases) {
        RaceUI& ui = LoadRace();
        // The key has to be deleted here, since the case before has written it.
        if (c.stored == -100)
            eng::PreferenceStore::DeleteKey("LevelInt");
        else
            eng::PreferenceStore::SetInt("LevelInt", c.stored);
        analytics.designs.clear();
        ui.NextStadium();
        RunSeconds(0.4);
        EXPECT_EQ(ActiveScene(), kRaceScene) << "the load waits half a second";
        // With 0.4 s already run, leaving within 0.3 s more puts the load between 0.4 and 0.7 s.
        EXPECT_TRUE(RunUntilSceneLeaves(&eng::SceneManager::GetActiveScene(), 0.3)) << c.stored;
        EXPECT_EQ(ActiveScene(), c.loads) << c.stored;
        EXPECT_EQ(eng::PreferenceStore::GetInt("LevelInt", -7), c.written) << c.stored;
        EXPECT_EQ(analytics.designs, std::vector<std::string>{"Next Stadium"});
    }
}

// Two seconds is longer than the half-second wait and the one-second fade of the real ways out, so
// a late load or fade would show here.
TEST_F(LeaveSceneTest, GivingUpAndHomeOnlyReportTheirEvents) {
    RaceUI& ui = LoadRace();
    Race().SwitchRaceState(State::Racing);
    ui.GiveUp();
    ui.Menu();
    RunSeconds(2.0);
    EXPECT_EQ(analytics.designs, (std::vector<std::string>{"Give up", "Home"}));
    EXPECT_EQ(ActiveScene(), kRaceScene);
    EXPECT_EQ(Race().raceState, State::Racing);
    EXPECT_EQ(Alpha(ui), 0.0f);
}

TEST_F(LeaveSceneTest, AFadeOutStartsOnlyFromAClearScreen) {
    RaceUI& ui = LoadRace();
    eng::Color dark = ui.screenFade->color();
    dark.a = 0.4f;
    ui.screenFade->SetColor(dark);
    ui.ScreenFadeOut(1.0f);
    RunFrames(10);
    EXPECT_FLOAT_EQ(Alpha(ui), 0.4f) << "partly dark: nothing happens";

    dark.a = 0.0f;
    ui.screenFade->SetColor(dark);
    ui.ScreenFadeOut(0.5f);
    EXPECT_FLOAT_EQ(Alpha(ui), 1.0f) << "opaque at once";
    RunSeconds(1.0);
    // Losing 0.5 a second from 1.0 leaves 0.5 after one second. One frame later 0.49 is expected,
    // where a restarted fade would be back near 1.0.
    EXPECT_NEAR(Alpha(ui), 0.5f, 0.011f);
    ui.ScreenFadeOut(0.5f);  // under way: not restarted
    RunFrames(1);
    EXPECT_NEAR(Alpha(ui), 0.49f, 0.011f);
    RunSeconds(1.0);
    // From about 0.49 a full second more would end just below zero, so the exact 0 shows that the
    // alpha is clamped.
    EXPECT_EQ(Alpha(ui), 0.0f);
    RunSeconds(0.5);
    EXPECT_EQ(Alpha(ui), 0.0f) << "it stops at clear";
}

TEST_F(LeaveSceneTest, RestartFromThePauseResumesFadesInOneSecondAndReloadsTheRace) {
    RaceUI& ui = LoadRace();
    Race().SwitchRaceState(State::Racing);
    // PauseResume does nothing on the grid, hence the switch to Racing first. The two asserts make
    // sure that Restart really begins from a pause.
    ui.PauseResume();
    ASSERT_EQ(Race().raceState, State::Paused);
    ASSERT_EQ(eng::Time::timeScale(), 0.0f);
    eng::Scene* race = &eng::SceneManager::GetActiveScene();

    ui.Restart();
    EXPECT_EQ(Race().raceState, State::Racing) << "resumed at once";
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(eng::AudioListener::volume(), kMasterVolume);
    RunSeconds(0.98);
    EXPECT_LT(Alpha(ui), 1.0f);
    RunFrames(2);
    EXPECT_EQ(Alpha(ui), 1.0f) << "opaque after one second";
    EXPECT_EQ(&eng::SceneManager::GetActiveScene(), race);
    ASSERT_TRUE(RunUntilSceneLeaves(race, 0.1));
    EXPECT_EQ(ActiveScene(), kRaceScene);
    EXPECT_EQ(BuildsOf(kRaceScene), 2);
    // ui belonged to the scene that has gone, so the new screen is looked up afresh.
    RaceUI* fresh = eng::GameObject::FindObjectOfType<RaceUI>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->screenFade->color().a, 0.0f) << "a new race screen";
    EXPECT_EQ(RaceManager::instance->raceState, State::StartingGrid);
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
}

// Every way out, from every way the clock can stand still, reaches its scene with the clock running
// and the player's volume.
TEST_F(LeaveSceneTest, EveryWayOutLeavesWithTheClockRunningAndTheStoredVolume) {
    struct Way {
        const char* name;
        std::function<void(RaceUI&)> press;
        const char* reaches;
    };
    // NextStadium reaches Durby Mode1 because LevelInt is set to 0 before each press, and
    // LoadScene gets Menu so that the name goes through the alias added below.
    const Way ways[] = {
        {"Restart", [](RaceUI& ui) { ui.Restart(); }, kRaceScene},
        {"Exit", [](RaceUI& ui) { ui.Exit(); }, "Main Menu"},
        {"NextStadium", [](RaceUI& ui) { ui.NextStadium(); }, "Durby Mode1"},
        {"ReStartDerby", [](RaceUI& ui) { ui.ReStartDerby(); }, kRaceScene},
        {"ScreenFadeIn", [](RaceUI& ui) { ui.ScreenFadeIn(1.0f, false, "Main Menu"); }, "Main Menu"},
        {"LoadScene", [](RaceUI& ui) { ui.LoadScene("Menu"); }, "Main Menu"},
    };
    struct Stop {
        const char* name;
        std::function<void(RaceUI&)> apply;
    };
    // The stops leave different traces: the first puts the race into Paused, the second leaves the
    // race state alone, and the third sets clock and volume directly, so RaceUI has had no pause
    // call that it could undo.
    const Stop stops[] = {
        {"race paused",
         [](RaceUI& ui) {
             Race().SwitchRaceState(State::Racing);
             ui.PauseResume();
         }},
        {"derby paused", [](RaceUI& ui) { ui.PauseDerby(); }},
        {"stopped after the finish",
         [](RaceUI&) {
             Race().raceCompleted = true;
             Race().SwitchRaceState(State::Replay);
             eng::Time::SetTimeScale(0.0f);
             eng::AudioListener::SetVolume(0.0f);
         }},
    };
    eng::SceneManager::AddAlias("Menu", "Main Menu");
    for (const Way& way : ways)
        for (const Stop& stop : stops) {
            // Each of the 18 pairs gets a race of its own. With the clock at 0 a wait in scaled
            // time never ends, so a way out has to restart the clock or count real time.
            RaceUI& ui = LoadRace();
            eng::PreferenceStore::SetInt("LevelInt", 0);
            stop.apply(ui);
            ASSERT_EQ(eng::Time::timeScale(), 0.0f) << stop.name;
            eng::Scene* race = &eng::SceneManager::GetActiveScene();
            way.press(ui);
            ASSERT_TRUE(RunUntilSceneLeaves(race)) << way.name << " / " << stop.name;
            EXPECT_EQ(ActiveScene(), way.reaches) << way.name << " / " << stop.name;
            EXPECT_EQ(eng::Time::timeScale(), 1.0f) << way.name << " / " << stop.name;
            EXPECT_FLOAT_EQ(eng::AudioListener::volume(), kMasterVolume) << way.name << " / " << stop.name;
        }
}

TEST_F(LeaveSceneTest, TheDerbyPauseStopsTheClockAndResumesAtTheStoredVolume) {
    RaceUI& ui = LoadRace();
    ui.PauseDerby();
    EXPECT_EQ(eng::Time::timeScale(), 0.0f);
    EXPECT_EQ(eng::AudioListener::volume(), 0.0f);
    EXPECT_EQ(Race().raceState, State::StartingGrid) << "the race state is the derby's business";
    ui.ResumeDerby();
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(eng::AudioListener::volume(), kMasterVolume);
}

// The first way out taken must win: each pair may cause one load only, whether the second press
// comes in the same frame or, with the race still there, a frame later.
TEST_F(LeaveSceneTest, ASecondPressWhileLeavingLoadsNothingMore) {
    const struct {
        const char* name;
        bool fade;
        std::function<void(RaceUI&)> first, second;
    } cases[] = {
        {"exit twice, fading", true, [](RaceUI& ui) { ui.Exit(); }, [](RaceUI& ui) { ui.Exit(); }},
        {"exit twice, waiting", false, [](RaceUI& ui) { ui.Exit(); }, [](RaceUI& ui) { ui.Exit(); }},
        {"exit then restart", true, [](RaceUI& ui) { ui.Exit(); }, [](RaceUI& ui) { ui.Restart(); }},
        {"next arena twice", true, [](RaceUI& ui) { ui.NextStadium(); },
         [](RaceUI& ui) { ui.NextStadium(); }},
        {"load twice", true, [](RaceUI& ui) { ui.LoadScene("Main Menu"); },
         [](RaceUI& ui) { ui.LoadScene("Durby Mode2"); }},
    };
    for (const auto& c : cases) {
        // Emptied before LoadRace, so the race itself counts as the first of the two builds.
        screenstest::Builds().clear();
        eng::PreferenceStore::SetInt("LevelInt", 0);
        RaceUI& ui = LoadRace();
        ui.fadeOnExit = c.fade;
        c.first(ui);
        c.second(ui);
        RunFrames(1);
        // A background load may already be done by now: press again only while the race is there.
        if (RaceUI::instance == &ui) c.second(ui);
        RunSeconds(3.0);
        int loads = 0;
        for (const auto& [name, count] : screenstest::Builds()) loads += count;
        EXPECT_EQ(loads, 2) << c.name << ": the race, then one scene";
        EXPECT_NE(ActiveScene(), kRaceScene) << c.name;
        if (c.name == std::string("next arena twice")) {
            EXPECT_EQ(eng::PreferenceStore::GetInt("LevelInt", -1), 1) << "one step on, not two";
        }
    }
}

// Both calls come before any frame has run, so the guard against a second press has to cover the
// report as well as the load.
TEST_F(LeaveSceneTest, ExitFromFreeModeReportsTheProgressionOnce) {
    RaceUI& ui = LoadRace("Free Mode");
    ui.Exit();
    ui.Exit();
    EXPECT_EQ(analytics.progressions, std::vector<std::string>{"Free Mode|"});
    ASSERT_TRUE(RunUntilSceneLeaves(&eng::SceneManager::GetActiveScene()));
    EXPECT_EQ(ActiveScene(), "Main Menu");

    analytics.progressions.clear();
    LoadRace().Exit();
    EXPECT_TRUE(analytics.progressions.empty()) << "only free drive reports it";
}

TEST_F(LeaveSceneTest, WithoutAFadeTheWaysOutGoThroughTheLoadingScreen) {
    std::vector<std::string> asked;
    // The hook stands in for the load, so after noting the name it has to load the scene itself;
    // otherwise the exit case would still find the race active.
    RaceUI::loadingScreen = [&asked](const std::string& scene) {
        asked.push_back(scene);
        eng::SceneManager::LoadScene(scene);
    };
    const struct {
        const char* name;
        std::function<void(RaceUI&)> press;
        const char* scene;
        double notBefore;  // seconds the wait takes
    } cases[] = {
        {"exit", [](RaceUI& ui) { ui.Exit(); }, "Main Menu", 0.5},
        {"restart", [](RaceUI& ui) { ui.Restart(); }, kRaceScene, 0.5},
        {"next arena", [](RaceUI& ui) { ui.NextStadium(); }, "Durby Mode1", 0.5},
    };
    for (const auto& c : cases) {
        asked.clear();
        eng::PreferenceStore::SetInt("LevelInt", 0);
        RaceUI& ui = LoadRace();
        ui.fadeOnExit = false;
        c.press(ui);
        // Nothing may be asked for by 0.46 s, and exactly one request must be there by 0.56 s.
        RunSeconds(c.notBefore - 0.04);
        EXPECT_TRUE(asked.empty()) << c.name;
        RunSeconds(0.1);
        EXPECT_EQ(asked, std::vector<std::string>{c.scene}) << c.name;
        EXPECT_EQ(ActiveScene(), c.scene) << c.name;
    }
}

TEST_F(LeaveSceneTest, TheLoadingBarClimbsUntilTheSceneIsThere) {
    // Work for the bar to show: two steps before the menu is built.
    eng::SceneManager::SetLoadSteps("Main Menu", [] {
        return std::vector<eng::LoadStep>{{"first", 10.0f, [] {}}, {"second", 10.0f, [] {}}};
    });
    RaceUI& ui = LoadRace();
    eng::Scene* race = &eng::SceneManager::GetActiveScene();
    eng::Slider* bar = ui.loadingBar.get();
    ui.LoadScene("Main Menu");
    std::vector<float> seen;
    // The active scene is tested before the bar is read, as the bar goes with the race scene. The
    // limit of 20 frames makes a stuck load end in a failed check and not in an endless loop.
    for (int i = 0; i < 20 && &eng::SceneManager::GetActiveScene() == race; ++i) {
        seen.push_back(bar->value());
        RunFrames(1);
    }
    EXPECT_EQ(ActiveScene(), "Main Menu");
    // A climb needs two samples to compare, and the assert also keeps back() off an empty vector.
    ASSERT_GE(seen.size(), 2u);
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
    EXPECT_GT(seen.back(), 0.0f) << "the bar showed the load getting on";
    eng::SceneManager::SetLoadSteps("Main Menu", nullptr);
}

// A failed load must undo what the way out has begun: the screen clears again, and the guard that
// swallows second presses is released, or the Restart below would do nothing.
TEST_F(LeaveSceneTest, AWayOutToAnUnknownSceneGivesTheRaceBack) {
    RaceUI& ui = LoadRace();
    ui.menuScene = "No Such Menu";
    ui.Exit();
    RunSeconds(1.5);
    EXPECT_EQ(ActiveScene(), kRaceScene);
    EXPECT_TRUE(log.contains("No Such Menu"));
    EXPECT_EQ(Alpha(ui), 0.0f) << "not left dark";
    ui.Restart();
    ASSERT_TRUE(RunUntilSceneLeaves(&eng::SceneManager::GetActiveScene()));
    EXPECT_EQ(BuildsOf(kRaceScene), 2) << "the other buttons still work";
}

// The first press switches to Racing at once, but the countdown waits for the delay. Five frames
// and 0.8 s still fall short of one second; 0.2 s more passes it.
TEST_F(LeaveSceneTest, TheStartButtonCountsDownOnceHoweverOftenItIsPressed) {
    RaceUI& ui = LoadRace();
    ASSERT_EQ(Race().raceState, State::StartingGrid);
    ui.StartCountDown(1.0f);
    RunFrames(5);
    ui.StartCountDown(1.0f);
    EXPECT_EQ(Race().raceState, State::Racing);
    RunSeconds(0.8);
    EXPECT_FALSE(Race().startCountdown) << "the delay given is the one waited";
    RunSeconds(0.2);
    EXPECT_TRUE(Race().startCountdown);
    RunSeconds(5.0);
    EXPECT_TRUE(Race().raceStarted);
    int gos = 0;
    // At most one such line is asked for, not exactly one: a second countdown is caught, but the
    // text itself is not required.
    for (const auto& line : log.lines()) gos += line.text == "Countdown: GO!" ? 1 : 0;
    EXPECT_LE(gos, 1);
    EXPECT_EQ(Race().currentCountdownTime, 0) << "one countdown ran to its end";
}

// Pressing is tried in four states: it is ignored in StartingGrid and Complete, pauses from Racing
// and resumes from Paused.
TEST_F(LeaveSceneTest, PauseResumeIsIgnoredOnTheGridAndAfterTheFinish) {
    RaceUI& ui = LoadRace();
    ui.PauseResume();
    EXPECT_EQ(Race().raceState, State::StartingGrid);
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    Race().SwitchRaceState(State::Racing);
    ui.PauseResume();
    EXPECT_EQ(Race().raceState, State::Paused);
    EXPECT_TRUE(ui.pausePanel->activeSelf());
    ui.PauseResume();
    EXPECT_EQ(Race().raceState, State::Racing);
    EXPECT_FLOAT_EQ(eng::AudioListener::volume(), kMasterVolume);
    Race().raceCompleted = true;
    Race().SwitchRaceState(State::Complete);
    ui.PauseResume();
    EXPECT_EQ(Race().raceState, State::Complete);
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
}

}  // namespace
