/*
 * Checks how a racer's lap and total clocks start, run, gain time and stop under the different
 * race types. Race builds a one-racer scene with a chosen type, timer and optional gates, and
 * links recording screens and sounds; simulated seconds then pass, with the racer standing still
 * or driven through a gate. A clock that runs out knocks the racer out in Checkpoints and finishes
 * it in Drift, but changes nothing in Elimination. Several tests look just before and just after
 * the expected moment, so an early or a late effect fails.
 */
#include <gtest/gtest.h>

#include "game/race/RaceLinks.h"
#include "game/race/RaceManager.h"
#include "game/race/Statistics.h"
#include "tests/game/race/StatisticsFixture.h"

namespace {

using game::Checkpoint;
using game::RaceManager;
using statstest::Gate;
using statstest::RacerOptions;
using statstest::StatisticsFixture;
using Type = RaceManager::RaceType;
using Timer = RaceManager::TimerType;

class StatisticsClockTest : public StatisticsFixture {
protected:
    // Clears the racer lists first, because Build appends and S() must return the new racer. The
    // extra settings run after the shared ones and can override them, still before any racer
    // exists. Recorded screens and sounds are not cleared, so they add up if a test calls this
    // more than once.
    void Race(Type type, Timer timer, bool started, std::vector<Gate> gates = {},
              const std::function<void(RaceManager&)>& more = nullptr, std::string tag = "Player") {
        game::RaceLinks::screens = &screens;
        game::RaceLinks::sounds = &sounds;
        RacerOptions o;
        o.tag = tag;
        racers.clear();
        movers.clear();
        Build(
            [&](RaceManager& rm) {
                rm.raceType = type;
                rm.timerType = timer;
                rm.raceStarted = started;
                if (more) more(rm);
            },
            {o}, std::move(gates));
    }
    statstest::RecordingScreens screens;
    statstest::RecordingSounds sounds;
};

TEST_F(StatisticsClockTest, TheLapClockStartsFromTheRaceTypesTimeAndRunsOnlyAfterTheStart) {
    struct Case {
        const char* what;
        Type type;
        Timer timer;
        bool timeLimit;
        float startsAt;
    };
    const Case cases[] = {
        {"circuit", Type::Circuit, Timer::CountUp, false, 0.0f},
        {"elimination", Type::Elimination, Timer::CountDown, false, 30.0f},
        {"checkpoints", Type::Checkpoints, Timer::CountDown, false, 12.0f},
        {"drift with a time limit", Type::Drift, Timer::CountDown, true, 45.0f},
        {"drift without one", Type::Drift, Timer::CountUp, false, 0.0f},
        {"time trial", Type::TimeTrial, Timer::CountUp, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case sets all three times, and they differ, so a clock that starts from another
        // race type's time is noticed.
        Race(c.type, c.timer, false, {}, [&](RaceManager& rm) {
            rm.eliminationTime = 30.0f;
            rm.initialCheckpointTime = 12.0f;
            rm.driftTimeLimit = 45.0f;
            rm.timeLimit = c.timeLimit;
        });
        game::Statistics& s = S();
        EXPECT_FLOAT_EQ(s.lapTimeCounter, c.startsAt);
        EXPECT_EQ(s.infiniteLaps, c.type == Type::TimeTrial);
        RunSeconds(2.0);  // before the start signal nothing runs
        EXPECT_FLOAT_EQ(s.lapTimeCounter, c.startsAt);
        EXPECT_FLOAT_EQ(s.totalTimeCounter, 0.0f);
        EXPECT_EQ(s.totalRaceTime, "00:00:00");
        manager->raceStarted = true;
        RunSeconds(2.0);
        // The lap clock follows the timer's direction while the total counts up in both: after 2 s
        // elimination goes from 30 to 28 and circuit from 0 to 2, each with a total of 2.
        const float expected = c.timer == Timer::CountUp ? c.startsAt + 2.0f : c.startsAt - 2.0f;
        EXPECT_NEAR(s.lapTimeCounter, expected, 0.03f);
        EXPECT_NEAR(s.totalTimeCounter, 2.0f, 0.03f);
        EXPECT_EQ(s.currentLapTime, RaceManager::FormatTime(s.lapTimeCounter));
        EXPECT_EQ(s.totalRaceTime, RaceManager::FormatTime(s.totalTimeCounter));
    }
}

TEST_F(StatisticsClockTest, ATimeCheckpointExtendsTheClock) {
    // 10 m/s from 20 m behind the line: the gate at 40 m is met at about 5.7 s.
    Race(Type::Checkpoints, Timer::CountDown, true,
         {{Checkpoint::CheckpointType::TimeCheckpoint, 40.0f, 10.0f}},
         [](RaceManager& rm) { rm.initialCheckpointTime = 10.0f; });
    game::Statistics& s = S();
    ASSERT_EQ(s.checkpoints.size(), 1u);
    // The racer starts at -20. Its box reaches 2 m ahead and the gate's begins 1 m before its
    // centre, so they meet with the racer at 37, after 57 m.
    Drive(0, 10.0f);
    RunSeconds(8.0);
    EXPECT_EQ(s.checkpoint, 1);
    EXPECT_TRUE(s.passedcheckpoints[0]);
    // 10 s at the start plus 10 s from the gate makes 20 less the time driven, so 12 remain after
    // 8 s. Without the gate it would be 2.
    EXPECT_NEAR(s.lapTimeCounter, 20.0f - s.totalTimeCounter, 0.001f);
    EXPECT_NEAR(s.lapTimeCounter, 12.0f, 0.05f);
    EXPECT_FALSE(s.knockedOut);
    // The racer has also crossed the finish line by now, so the single sound shows that the
    // crossing added none.
    ASSERT_EQ(sounds.played.size(), 1u);
    EXPECT_EQ(sounds.played[0], game::RaceLinks::Sounds::DefaultSound::Checkpoint);
}

TEST_F(StatisticsClockTest, AnOpponentsCheckpointAddsTimeSilently) {
    Race(Type::Checkpoints, Timer::CountDown, true,
         {{Checkpoint::CheckpointType::TimeCheckpoint, 40.0f, 10.0f}}, nullptr, "Opponent");
    Drive(0, 10.0f);
    RunSeconds(8.0);
    // The starting time is left at the manager's default, so the test checks that the gate was
    // counted rather than predicting the clock.
    EXPECT_EQ(S().checkpoint, 1);
    EXPECT_TRUE(sounds.played.empty());
    EXPECT_TRUE(screens.infos.empty());
}

TEST_F(StatisticsClockTest, TheCheckpointClockRunningOutKnocksTheRacerOutAndStopsItsClocks) {
    Race(Type::Checkpoints, Timer::CountDown, true, {},
         [](RaceManager& rm) { rm.initialCheckpointTime = 3.0f; });
    game::Statistics& s = S();
    RunSeconds(2.9);
    EXPECT_FALSE(s.knockedOut);
    RunSeconds(0.2);
    EXPECT_TRUE(s.knockedOut);
    EXPECT_FALSE(s.finishedRace);
    // The clock stops at whatever value the last step left, zero or a little below, so the later
    // checks compare with these readings and not with exactly 0.
    const float lapClock = s.lapTimeCounter, total = s.totalTimeCounter;
    EXPECT_LE(lapClock, 0.0f);
    EXPECT_NEAR(total, 3.0f, 0.03f);
    RunSeconds(2.0);
    EXPECT_FLOAT_EQ(s.lapTimeCounter, lapClock);
    EXPECT_FLOAT_EQ(s.totalTimeCounter, total);
    // A knocked-out racer's gates register nothing.
    s.RegisterCheckpoint(Checkpoint::CheckpointType::TimeCheckpoint, 10.0f);
    // The direct call offered 10 more seconds, so a clock that still accepted time would now stand
    // near 10.
    EXPECT_FLOAT_EQ(s.lapTimeCounter, lapClock);
    EXPECT_EQ(s.checkpoint, 0);
}

TEST_F(StatisticsClockTest, TheEliminationLapClockRunsBelowZeroWithoutEffect) {
    Race(Type::Elimination, Timer::CountDown, true, {}, [](RaceManager& rm) { rm.eliminationTime = 2.0f; });
    RunSeconds(5.0);
    EXPECT_NEAR(S().lapTimeCounter, -3.0f, 0.03f);
    EXPECT_FALSE(S().knockedOut);
    EXPECT_FALSE(S().finishedRace);
    // The number runs on to -3, but its text stays at zero.
    EXPECT_EQ(S().currentLapTime, "00:00:00");
}

TEST_F(StatisticsClockTest, ADriftClockRunningOutFinishesTheRacer) {
    Race(Type::Drift, Timer::CountDown, true, {}, [](RaceManager& rm) {
        rm.timeLimit = true;
        rm.driftTimeLimit = 60.0f;
    });
    game::Statistics& s = S();
    // The checks at 59.9 s and 60.1 s enclose the 60 s limit, and the outcome must be a finish,
    // not a knockout.
    RunSeconds(59.9);
    EXPECT_FALSE(s.finishedRace);
    RunSeconds(0.2);
    EXPECT_TRUE(s.finishedRace);
    EXPECT_FALSE(s.knockedOut);
    const float total = s.totalTimeCounter;
    RunSeconds(1.0);
    EXPECT_FLOAT_EQ(s.totalTimeCounter, total);
}

TEST_F(StatisticsClockTest, AFinishedRacersClocksStop) {
    Race(Type::Circuit, Timer::CountUp, true, {}, [](RaceManager& rm) { rm.continueAfterFinish = false; });
    game::Statistics& s = S();
    RunSeconds(1.0);
    // Finishing is called directly, so the stop is tested apart from any clock running out.
    s.FinishRace();
    EXPECT_TRUE(s.finishedRace);
    const float lapClock = s.lapTimeCounter;
    RunSeconds(1.0);
    EXPECT_FLOAT_EQ(s.lapTimeCounter, lapClock);
    EXPECT_NEAR(s.totalTimeCounter, 1.0f, 0.03f);
    // The fixture installs a hook that adds a StandInDriver, which is an OpponentDriver, so a
    // handover would be found here.
    EXPECT_EQ(s.GetComponent<game::RaceLinks::OpponentDriver>(), nullptr)
        << "without continuing after the finish no driver takes over";
}

}  // namespace

namespace {

TEST_F(StatisticsClockTest, ThePlayersCheckpointSaysTheTimeAddedForASecond) {
    Race(Type::Checkpoints, Timer::CountDown, true,
         {{Checkpoint::CheckpointType::TimeCheckpoint, 40.0f, 10.0f}});
    Drive(0, 10.0f);
    RunSeconds(8.0);
    ASSERT_EQ(screens.infos.size(), 1u);
    // The text is the gate's 10 s written as a lap time behind a plus sign, and it is the only
    // message of the whole drive.
    EXPECT_EQ(screens.infos[0].text, "+ 00:10:00");
    EXPECT_FLOAT_EQ(screens.infos[0].time, 1.0f);
    EXPECT_EQ(screens.infos[0].colour, eng::Color::white());
}

TEST_F(StatisticsClockTest, RunningOutOfCheckpointTimeTimesThePlayerOutOnce) {
    Race(Type::Checkpoints, Timer::CountDown, true, {},
         [](RaceManager& rm) { rm.initialCheckpointTime = 1.0f; });
    // Running 2 s past the end of the 1 s clock gives a timeout that repeats each frame the chance
    // to show up as extra entries.
    RunSeconds(3.0);
    EXPECT_TRUE(S().knockedOut);
    EXPECT_EQ(screens.fails, (std::vector<std::string>{"TIMED OUT"}));
    EXPECT_EQ(screens.Count("Racer timed out."), 1);
    EXPECT_EQ(screens.infos.size(), 1u);
    EXPECT_EQ(manager->raceState, RaceManager::RaceState::KnockedOut);
}

}  // namespace
