/*
 * Steps a race scene through its start countdown in 0.02 s frames and checks when the count texts,
 * the started flag and the vehicles' controls change, and what pausing does to them. A test puts
 * its settings and recorders in place, calls LoadRace, advances the clock, then compares the
 * manager's fields with what the screens, sounds, analytics or log picked up. RunTo moves to an
 * absolute time, while RunFrames adds frames that RunTo does not know about. Time scale, listener
 * volume, the RaceLinks pointers and the PlayerControl hooks are static state that reaches beyond
 * one manager.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/game/race/ManagerFixture.h"

using game::RaceManager;

namespace {

class RaceManagerCountdownTest : public managertest::ManagerFixture {
protected:
    // Not the opposite of EveryDriveFree: with some drives free and some held, this is true and
    // the other is false. The tests therefore ask for no free drive before the start and for no
    // held one after it. Without racers this returns false and EveryDriveFree returns true.
    bool AnyDriveFree() const {
        for (auto* r : Racers())
            if (r->GetComponent<game::VehicleDrive>()->canBeControlled) return true;
        return false;
    }
    bool EveryDriveFree() const {
        for (auto* r : Racers())
            if (!r->GetComponent<game::VehicleDrive>()->canBeControlled) return false;
        return true;
    }
    // Frames of 0.02 s until `t` seconds after the switch to Racing (the first frame's Start).
    void RunTo(double t) {
        // Rounds instead of truncating, because a quotient such as 4.1 / 0.02 can land just below
        // 205 and lose a frame. Going from 3.9 to 4.1 runs 205 - 195 = 10 frames.
        const int frames = static_cast<int>(std::lround(t / 0.02)) - frames_;
        if (frames > 0) RunFrames(frames);
        // A time already reached gives a negative count, which runs nothing and must not turn the
        // total back.
        frames_ += std::max(frames, 0);
    }
    int frames_ = 0;
};

struct Moment {
    double t;
    const char* text;
    bool started;
};

TEST_F(RaceManagerCountdownTest, ThreeTwoOneGoOnTheDefaultTimeline) {
    managertest::RecordingSounds sounds;
    game::RaceLinks::sounds = &sounds;
    RaceManager& m = LoadRace();
    RunTo(0.02);  // Start: the countdown switches to Racing
    EXPECT_EQ(m.raceState, RaceManager::RaceState::Racing);
    // The samples sit on both sides of each change: "3" comes between 3.9 and 4.1, and "GO!"
    // between 6.96 and 7.1. The flag and the controls must switch together with "GO!", not with
    // the clearing of the text by 8.2.
    const Moment moments[] = {{3.9, "", false},   {4.1, "3", false},  {5.1, "2", false}, {6.1, "1", false},
                              {6.96, "1", false}, {7.1, "GO!", true}, {8.2, "", true}};
    for (const Moment& at : moments) {
        RunTo(at.t);
        SCOPED_TRACE(at.t);
        EXPECT_EQ(screens.countdown, at.text);
        EXPECT_EQ(m.raceStarted, at.started);
        if (at.started)
            EXPECT_TRUE(EveryDriveFree());
        else
            EXPECT_FALSE(AnyDriveFree());
    }
    // The whole history catches a text shown twice or between two samples, which the loop above
    // would miss. The closing empty string is the clearing of "GO!".
    EXPECT_EQ(screens.countdowns, (std::vector<std::string>{"3", "2", "1", "GO!", ""}));
    EXPECT_EQ(sounds.counts, 3);
    EXPECT_EQ(sounds.goes, 1);
}

TEST_F(RaceManagerCountdownTest, APauseHoldsTheCountWhereItWas) {
    RaceManager& m = LoadRace();
    RunTo(4.5);
    ASSERT_EQ(screens.countdown, "3");
    // PauseRace is a toggle: this call pauses, and the same call further down resumes.
    m.PauseRace();
    RunFrames(250);  // 5 s of real frames at time scale 0
    EXPECT_EQ(screens.countdown, "3");
    EXPECT_FALSE(m.raceStarted);
    m.PauseRace();
    RunFrames(40);  // 0.8 s: "2" is due 0.5 s after the resume
    EXPECT_EQ(screens.countdown, "2");
}

TEST_F(RaceManagerCountdownTest, ASecondCountdownOrStartChangesNothing) {
    managertest::SceneOptions o;
    // Elimination is the type whose list of racers is checked at the end, where a second start
    // would show up as doubled entries.
    o.settings = [](RaceManager& m) { m.raceType = RaceManager::RaceType::Elimination; };
    RaceManager& m = LoadRace(o);
    RunTo(1.0);
    // Starts a rival countdown while the first is still waiting, so two routines could each reach
    // "GO!".
    m.StartRoutine(m.Countdown(m.countdownDelay));
    RunTo(7.1);
    ASSERT_TRUE(m.raceStarted);
    EXPECT_EQ(std::count(screens.countdowns.begin(), screens.countdowns.end(), "GO!"), 1);
    m.StartRace();
    m.StartRoutine(m.Countdown(0.0f));
    RunTo(9.0);
    EXPECT_EQ(std::count(screens.countdowns.begin(), screens.countdowns.end(), "GO!"), 1);
    EXPECT_EQ(m.eliminationList.size(), Racers().size()) << "each racer once";
}

TEST_F(RaceManagerCountdownTest, WithoutScreensTheCountGoesToTheLogAndNothingWarns) {
    // Capturing starts before LoadRace so that messages from loading and spawning count as well.
    eng::LogCapture log;
    managertest::SceneOptions o;
    o.screens = false;
    RaceManager& m = LoadRace(o);
    RunTo(7.2);
    EXPECT_TRUE(m.raceStarted);
    for (const char* line : {"Countdown: 3", "Countdown: 2", "Countdown: 1", "Countdown: GO!"})
        EXPECT_TRUE(log.contains(line)) << line;
    EXPECT_EQ(log.countOf(eng::LogLevel::Warning) + log.countOf(eng::LogLevel::Error), 0);
}

// The state and the completed flag are set before the call; the remaining fields are what must
// hold after it. An empty event means that nothing may be reported.
struct PauseCase {
    const char* name;
    RaceManager::RaceState from;
    bool completed;
    RaceManager::RaceState to;
    float timeScale, volume;
    const char* event;
};

TEST_F(RaceManagerCountdownTest, PauseAndResume) {
    using S = RaceManager::RaceState;
    // Pausing is refused on the starting grid and once the race is completed: state, time scale
    // and volume stay as they were. Resuming leads to Racing; the paused row is set by hand, so
    // there is no earlier state to go back to.
    const PauseCase cases[] = {
        {"grid", S::StartingGrid, false, S::StartingGrid, 1.0f, 1.0f, ""},
        {"racing", S::Racing, false, S::Paused, 0.0f, 0.0f, "Game Paused"},
        {"knocked out", S::KnockedOut, false, S::Paused, 0.0f, 0.0f, "Game Paused"},
        {"settings", S::Settings, false, S::Paused, 0.0f, 0.0f, "Game Paused"},
        {"paused", S::Paused, false, S::Racing, 1.0f, 1.0f, "Game Resumed"},
        {"finished", S::Racing, true, S::Racing, 1.0f, 1.0f, ""},
    };
    managertest::SceneOptions o;
    // The starting grid holds the countdown, which would otherwise change raceState while the rows
    // set it by hand.
    o.settings = [](RaceManager& m) { m.showStartingGrid = true; };
    RaceManager& m = LoadRace(o);
    RunFrames(1);
    for (const PauseCase& c : cases) {
        SCOPED_TRACE(c.name);
        managertest::RecordingAnalytics analytics;
        game::RaceLinks::analytics = &analytics;
        // Both values are global and a pausing row leaves them at 0, so each row starts again from
        // 1.
        eng::Time::SetTimeScale(1.0f);
        eng::AudioListener::SetVolume(1.0f);
        m.raceState = c.from;
        m.raceCompleted = c.completed;
        m.PauseRace();
        EXPECT_EQ(m.raceState, c.to);
        EXPECT_EQ(eng::Time::timeScale(), c.timeScale);
        EXPECT_EQ(eng::AudioListener::volume(), c.volume);
        EXPECT_EQ(analytics.events, std::string(c.event).empty() ? std::vector<std::string>{}
                                                                 : std::vector<std::string>{c.event});
        // The recorder ends with this pass of the loop, so the static pointer has to be cleared
        // first.
        game::RaceLinks::analytics = nullptr;
    }
}

TEST_F(RaceManagerCountdownTest, ResumingRestoresTheStoredMasterVolume) {
    // A stored 0.4 tells reading the preference apart from simply going back to full volume, which
    // the table in PauseAndResume could not show.
    eng::PreferenceStore::SetFloat("MasterVolume", 0.4f);
    RaceManager& m = LoadRace();
    RunFrames(1);
    m.PauseRace();
    EXPECT_EQ(eng::AudioListener::volume(), 0.0f);
    m.PauseRace();
    EXPECT_FLOAT_EQ(eng::AudioListener::volume(), 0.4f);
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
}

TEST_F(RaceManagerCountdownTest, ThePlayersPauseKeyReachesTheManagerAndLeavesWithIt) {
    RaceManager& m = LoadRace();
    RunFrames(1);
    ASSERT_TRUE(game::PlayerControl::raceManagerPause);
    game::PlayerControl::raceManagerPause();
    EXPECT_EQ(m.raceState, RaceManager::RaceState::Paused);
    // The second call resumes, so the manager is destroyed while time runs normally.
    game::PlayerControl::raceManagerPause();
    eng::Object::Destroy(m.gameObject());
    // Lets the destruction take effect; only then must both hooks be empty, or a key press would
    // call into a manager that is gone.
    RunFrames(1);
    EXPECT_FALSE(game::PlayerControl::raceManagerPause);
    EXPECT_FALSE(game::PlayerControl::raceManagerRespawn);
}

TEST_F(RaceManagerCountdownTest, ThePlayersRespawnKeyPutsTheTruckOnItsLastNode) {
    RaceManager& m = LoadRace();
    // Past "GO!", because a respawn before the start is ignored.
    RunTo(7.2);
    ASSERT_TRUE(m.raceStarted);
    ASSERT_TRUE(game::PlayerControl::raceManagerRespawn);
    eng::GameObject& player = *m.playerVehicle();
    const game::Statistics& stats = *player.GetComponent<game::Statistics>();
    ASSERT_TRUE(stats.lastPassedNode);
    // Taken before the respawn, so the check does not depend on which node counts as the last one
    // afterwards.
    const eng::Vector3 node = stats.lastPassedNode->transform().position();
    game::PlayerControl::raceManagerRespawn(player);
    RunFrames(1);
    // The truck is set 0.1 above the node, not exactly on it.
    EXPECT_LT(eng::Vector3::Distance(player.transform().position(), node + eng::Vector3{0, 0.1f, 0}), 1e-3f);
}

}  // namespace
