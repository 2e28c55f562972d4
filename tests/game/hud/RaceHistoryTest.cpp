#include <gtest/gtest.h>

#include "game/hud/RaceHistory.h"
#include "game/race/RaceManager.h"
#include "game/race/Statistics.h"
#include "tests/game/race/StatisticsFixture.h"

namespace {

using game::RaceHistory;
using game::RaceManager;
using statstest::RacerOptions;
using statstest::StatisticsFixture;

class RaceHistoryTest : public StatisticsFixture {
protected:
    ~RaceHistoryTest() override {
        if (RaceHistory::instance == history) RaceHistory::instance = nullptr;
    }
    void Race(RaceManager::RaceType type, int laps, std::vector<RacerOptions> racers = {{}}) {
        game::RaceLinks::screens = &screens;
        Build(
            [&](RaceManager& rm) {
                rm.raceType = type;
                rm.totalLaps = laps;
                rm.raceStarted = true;
                if (type == RaceManager::RaceType::Checkpoints) rm.timerType = RaceManager::TimerType::CountDown;
                rm.initialCheckpointTime = 1000.0f;  // a count-down clock with plenty left
                history = eng::GameObject::Create("RaceHistory")->AddComponent<RaceHistory>();
            },
            std::move(racers));
    }
    statstest::RecordingScreens screens;
    RaceHistory* history = nullptr;
};

// Lap times come from the rises of the lap count against the race clock: the same in a race whose
// lap clock counts up and in one whose lap clock counts down the time left.
class RaceHistoryLapTest : public RaceHistoryTest, public ::testing::WithParamInterface<RaceManager::RaceType> {};

TEST_P(RaceHistoryLapTest, LapTimesAreTheRaceClockBetweenLapRises) {
    Race(GetParam(), 3);
    game::Statistics& s = S();
    DriveTo(0, kLap + 10.0f, 20.0f);
    DriveTo(0, 2 * kLap + 10.0f, 40.0f);
    DriveTo(0, 3 * kLap + 10.0f, 30.0f);
    ASSERT_TRUE(s.finishedRace);
    RunFrames(2);  // the clocks are stopped: nothing more may be recorded
    const auto laps = history->lapTimes(history->playerIndex());
    ASSERT_EQ(laps.size(), 3u);
    ASSERT_EQ(s.lapTimes.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(laps[i], s.lapTimes[i], 1e-4f) << "lap " << i + 1;
    EXPECT_NEAR(laps[0] + laps[1] + laps[2], s.totalTimeCounter, 1e-3f);
    // Mostly at 20, then 40, then 30 m/s.
    EXPECT_GT(laps[0], laps[2]);
    EXPECT_GT(laps[2], laps[1]);
    EXPECT_GT(laps[1], 6.5f);
}

INSTANTIATE_TEST_SUITE_P(CountingUpAndDown, RaceHistoryLapTest,
                         ::testing::Values(RaceManager::RaceType::Circuit, RaceManager::RaceType::Checkpoints));

// The player's position every half second of race time, a last sample at the finish, and the
// racer ranked first as the winner.
TEST_F(RaceHistoryTest, SamplesThePlayersPositionAndTakesTheWinnerAtTheFinish) {
    RacerOptions rival;
    rival.name = "Rival";
    rival.tag = "Opponent";
    rival.startDistance = -30.0f;
    Race(RaceManager::RaceType::Circuit, 1, {{}, rival});
    S(0).rank = 2;
    S(1).rank = 1;
    DriveTo(0, kLap + 10.0f, 30.0f);
    ASSERT_TRUE(S(0).finishedRace);
    RunFrames(5);
    const auto samples = history->positions();
    ASSERT_GE(samples.size(), 3u);
    EXPECT_NEAR(samples.front().time, 0.0f, 0.05f);
    for (size_t i = 1; i + 1 < samples.size(); ++i)
        EXPECT_NEAR(samples[i].time - samples[i - 1].time, 0.5f, 0.03f) << "sample " << i;
    EXPECT_FLOAT_EQ(samples.back().time, S(0).totalTimeCounter);
    for (size_t i = 1; i < samples.size(); ++i) EXPECT_EQ(samples[i].rank, 2);  // set after the grid's
    EXPECT_TRUE(history->finished());
    EXPECT_EQ(history->racerName(history->winnerIndex()), "Rival");
    EXPECT_EQ(history->racerName(history->playerIndex()), "Racer");
}

// A full buffer halves its resolution in place: never more than its capacity, times still rising,
// and neither the first nor the newest sample lost.
TEST_F(RaceHistoryTest, AFullPositionBufferKeepsItsFirstAndNewestSamples) {
    LoadScene([&](eng::Scene&) {
        history = eng::GameObject::Create("RaceHistory")->AddComponent<RaceHistory>();
    });
    for (int fed : {RaceHistory::kMaxSamples, RaceHistory::kMaxSamples + 1, 5000, 20000}) {
        SCOPED_TRACE(fed);
        history->Clear();
        history->sampleInterval = 0.5f;
        for (int i = 0; i < fed; ++i) history->AddPositionSample(0.5f * i, 1 + i % 8);
        const auto s = history->positions();
        ASSERT_LE(s.size(), static_cast<size_t>(RaceHistory::kMaxSamples));
        ASSERT_GE(s.size(), static_cast<size_t>(RaceHistory::kMaxSamples / 2));
        EXPECT_FLOAT_EQ(s.front().time, 0.0f);
        EXPECT_EQ(s.front().rank, 1);
        EXPECT_FLOAT_EQ(s.back().time, 0.5f * (fed - 1));
        EXPECT_EQ(s.back().rank, 1 + (fed - 1) % 8);
        for (size_t i = 1; i < s.size(); ++i) ASSERT_GT(s[i].time, s[i - 1].time) << i;
        // Spread over the whole race, not bunched at one end.
        EXPECT_LT(s[s.size() / 2].time, 0.5f * fed * 0.6f);
        EXPECT_GT(s[s.size() / 2].time, 0.5f * fed * 0.4f);
        EXPECT_EQ(history->sampleInterval > 0.5f, fed > RaceHistory::kMaxSamples);
    }
}

}  // namespace
