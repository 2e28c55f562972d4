/*
 * Drives the pause of a race from the outside: each test loads the track, waits for a stage of the
 * race, pauses, and then checks what stands still and what comes back. The fixture puts a known
 * master volume into a temporary preference store before the track is loaded, and its destructor
 * resets the process-wide state that a pause changes. Tests reach the race through the static
 * RaceManager::instance, which has to be checked before first use. The cases cover a pause in the
 * countdown, a pause mid-race, leaving for the menu while paused, and the Escape key.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/InputDriver.h"
#include "engine/store/PreferenceStore.h"
#include "game/hud/RaceUI.h"
#include "game/race/RaceLinks.h"
#include "game/race/RaceManager.h"
#include "game/race/Statistics.h"
#include "game/vehicles/PlayerControl.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempDir.h"

namespace {

using game::RaceManager;
using game::RaceUI;
using State = RaceManager::RaceState;

// The first track as the game builds it, headless, with the race screens' pause button at hand.
class PauseTest : public test::EngineTest {
protected:
    // Differs from the 1.0 that the destructor sets, so a resume that put back full volume instead
    // of the stored one would fail the tests.
    static constexpr float kMasterVolume = 0.6f;

    PauseTest() {
        content::RegisterScenes();
        // An empty stand-in for the menu: these tests are about how the race lets go.
        eng::SceneManager::Register("Main Menu", [](eng::Scene&) {});
        // With the alias, a load of either name lands in the same empty scene, and its active name
        // is then "Main Menu".
        eng::SceneManager::AddAlias("Menu", "Main Menu");
        EXPECT_TRUE(eng::PreferenceStore::Open(dir.path()));
        eng::PreferenceStore::SetFloat("MasterVolume", kMasterVolume);
    }
    // Time scale, listener volume and the screens link are static and outlive the test. A failed
    // ASSERT can leave a test while it is still paused, at scale 0 and volume 0, and the next test
    // would inherit that. The store is closed here, in the body, because the member dir is
    // destroyed only after the body has run.
    ~PauseTest() override {
        game::RaceLinks::screens = nullptr;
        eng::Time::SetTimeScale(1.0f);
        eng::AudioListener::SetVolume(1.0f);
        eng::PreferenceStore::Close();
    }

    // Uses the RaceUI the track brings and adds one only when the scene has none, so the caller
    // gets a usable reference either way.
    RaceUI& Load() {
        EXPECT_TRUE(engine.LoadSceneNow("Track # 1"));
        RaceUI* ui = eng::GameObject::FindObjectOfType<RaceUI>();
        if (!ui) ui = eng::GameObject::Create("RaceUI")->AddComponent<RaceUI>();
        return *ui;
    }
    // Dereferences the instance unchecked. Waits that begin right after Load() therefore test
    // RaceManager::instance first and rely on && to stop there.
    static RaceManager& Race() { return *RaceManager::instance; }
    static game::Statistics& Player() { return *Race().playerVehicle()->GetComponent<game::Statistics>(); }
    // Steps one frame at a time, counting each as 0.02 s, so 3.0 s allows 150 frames. The
    // condition is tested before each frame and once more after the last, so a change made by the
    // final frame still counts.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / 0.02); ++i) {
            if (done()) return true;
            RunFrames(1);
        }
        return done();
    }
    int CountdownLines() const {
        int n = 0;
        // rfind with start position 0 can match only at the very beginning, which makes this a
        // prefix test.
        for (const auto& line : log.lines()) n += line.text.rfind("Countdown: ", 0) == 0 ? 1 : 0;
        return n;
    }
    // The loudest sound the player's truck plays (its engine while it drives).
    eng::AudioSource* LoudestSound() const {
        std::vector<eng::AudioSource*> sources;
        Race().playerVehicle()->GetComponentsInChildren(sources);
        // Stays null when nothing audible is playing, so callers must check the result. On equal
        // gain the earlier source is kept.
        eng::AudioSource* loudest = nullptr;
        for (eng::AudioSource* s : sources)
            if (s->isPlaying() && s->effectiveGain() > 0.0f &&
                (!loudest || s->effectiveGain() > loudest->effectiveGain()))
                loudest = s;
        return loudest;
    }

    test::TempDir dir;
    eng::LogCapture log;
};

TEST_F(PauseTest, APauseInTheCountdownHoldsItAndTheRaceStillStartsAfterward) {
    RaceUI& ui = Load();
    ASSERT_TRUE(RunUntil([] { return RaceManager::instance && Race().currentCountdownTime == 2; }, 8.0));
    // Moves off the moment the number changed, so the timer is caught partway through a number.
    RunSeconds(0.3);
    ui.PauseResume();
    ASSERT_EQ(Race().raceState, State::Paused);
    const int number = Race().currentCountdownTime;
    const float timer = Race().countdownTimer;
    const int lines = CountdownLines();
    // Three seconds is as long as the test later allows for the rest of the countdown, so one that
    // ignored the pause would show up in the number, the timer or the log.
    RunSeconds(3.0);
    EXPECT_EQ(Race().currentCountdownTime, number);
    EXPECT_FLOAT_EQ(Race().countdownTimer, timer);
    EXPECT_EQ(CountdownLines(), lines) << "no number shown while paused";
    EXPECT_FALSE(Race().raceStarted);

    ui.PauseResume();
    // The state is already Racing while the countdown still has numbers to go; raceStarted is what
    // marks the real start.
    EXPECT_EQ(Race().raceState, State::Racing);
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    ASSERT_TRUE(RunUntil([] { return Race().raceStarted; }, 3.0));
    EXPECT_TRUE(log.contains("Countdown: GO!"));
}

TEST_F(PauseTest, APauseMidRaceStopsThePlayersClocksAndSilencesTheListener) {
    RaceUI& ui = Load();
    ASSERT_TRUE(RunUntil([] { return RaceManager::instance && Race().raceStarted; }, 12.0));
    game::Statistics& you = Player();
    you.AIMode();  // driven, so the engine is heard
    RunSeconds(2.0);
    // Proves the clock was running, since a clock that never moved would pass the frozen checks
    // below.
    ASSERT_GT(you.totalTimeCounter, 1.0f);
    eng::AudioSource* engineSound = LoudestSound();
    ASSERT_NE(engineSound, nullptr) << "the player's engine is heard before the pause";

    ui.PauseResume();
    ASSERT_EQ(Race().raceState, State::Paused);
    const float total = you.totalTimeCounter, lap = you.lapTimeCounter;
    RunSeconds(2.0);
    // Exact equality on floats is intended: a stopped clock must not gain even one frame's time.
    EXPECT_EQ(you.totalTimeCounter, total);
    EXPECT_EQ(you.lapTimeCounter, lap);
    EXPECT_EQ(eng::AudioListener::volume(), 0.0f);
    EXPECT_EQ(engineSound->effectiveGain(), 0.0f) << "the engine is not heard";

    ui.PauseResume();
    EXPECT_FLOAT_EQ(eng::AudioListener::volume(), kMasterVolume);
    RunSeconds(1.0);
    // Only the second after the resume may be added. Had the two paused seconds been made up, the
    // total would be near total + 3. The tolerance of 0.05 is two and a half frames.
    EXPECT_NEAR(you.totalTimeCounter, total + 1.0f, 0.05f);
    EXPECT_GT(engineSound->effectiveGain(), 0.0f);
}

TEST_F(PauseTest, ExitFromThePauseReachesTheMenusStandInWithTheClockRunning) {
    RaceUI& ui = Load();
    ASSERT_TRUE(RunUntil([] { return RaceManager::instance && Race().raceStarted; }, 12.0));
    ui.PauseResume();
    ASSERT_EQ(eng::Time::timeScale(), 0.0f);
    // Exit is called while the time scale is still 0, so leaving the race has to restore both the
    // clock and the volume without a resume first.
    ui.Exit();
    // Waits for any change of scene, so that arriving in a wrong one fails on the name check below
    // and not as a timeout.
    ASSERT_TRUE(RunUntil([] { return eng::SceneManager::GetActiveScene().name() != "Track # 1"; }, 3.0));
    EXPECT_TRUE(eng::SceneManager::GetActiveScene().NameIs("Main Menu"));
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(eng::AudioListener::volume(), kMasterVolume);
    EXPECT_EQ(RaceManager::instance, nullptr) << "the race is gone";
}

TEST_F(PauseTest, EscapeTogglesThePauseInARace) {
    Load();
    ASSERT_TRUE(RunUntil([] { return RaceManager::instance && Race().raceStarted; }, 12.0));
    if (!Race().playerVehicle()->GetComponent<game::PlayerControl>())
        GTEST_SKIP() << "the player's truck carries no PlayerControl yet";
    eng::InputDriver input;
    // The expected state after the first and the second key press.
    const State want[] = {State::Paused, State::Racing};
    for (State s : want) {
        input.PressKey(eng::KeyCode::Escape);
        // The press and the release each get a frame of their own, so the second round is a new
        // press and not a key still held. Checking after the release frame also shows that letting
        // go does not toggle the pause again.
        RunFrames(1);
        input.ReleaseKey(eng::KeyCode::Escape);
        RunFrames(1);
        EXPECT_EQ(Race().raceState, s);
    }
}

}  // namespace
