/*
 * Checks what completing a lap does to the racer's best time, the track's stored best, the ghost
 * and the new-best message. Race builds a scene whose name becomes part of the preference keys,
 * and Lap then sets the lap clock by hand and calls NewLap, so no driving is needed. The results
 * are read back from Statistics, the PreferenceStore, the recording screens and the recording
 * ghost. The race's own best and the stored best are separate values and can differ.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/store/PreferenceStore.h"
#include "game/race/RaceLinks.h"
#include "game/race/RaceManager.h"
#include "game/race/Statistics.h"
#include "tests/game/race/StatisticsFixture.h"

namespace {

using eng::PreferenceStore;
using game::RaceManager;
using statstest::RacerOptions;
using statstest::StatisticsFixture;

// Records the ghost steps a lap asks for.
class RecordingGhost : public eng::Behaviour, public game::RaceLinks::Ghost {
public:
    // Kept in call order and compared whole, so a missing, extra or swapped step fails a test.
    std::vector<std::string> calls;
    void CacheValues() override { calls.push_back("Cache"); }
    void UseCachedValues() override { calls.push_back("UseCached"); }
    void ClearValues() override { calls.push_back("Clear"); }
    void StartGhost() override { calls.push_back("Start"); }
};

class StatisticsBestTimeTest : public StatisticsFixture {
protected:
    // The screens are linked before the racer is built. Ten laps keep the race from ending during
    // a test, as none completes more than four. The ghost is added last because its racer exists
    // only once Build has returned.
    void Race(RaceManager::RaceType type, std::string tag = "Player", bool ghost = true) {
        game::RaceLinks::screens = &screens;
        screens.infos.clear();
        RacerOptions o;
        o.tag = tag;
        Build(
            [&](RaceManager& rm) {
                rm.raceType = type;
                rm.timerType = type == RaceManager::RaceType::Elimination ? RaceManager::TimerType::CountDown
                                                                          : RaceManager::TimerType::CountUp;
                rm.totalLaps = 10;
                rm.enableGhostVehicle = ghost;
            },
            {o}, {}, -1, "Dust Bowl");
        ghost_ = S().gameObject().AddComponent<RecordingGhost>();
    }
    // Ends a lap with the lap clock at `clock`, as the line crossing does.
    void Lap(float clock) {
        // No frame runs between these lines, so the text has to be formatted here to agree with
        // the clock that was just set.
        S().lapTimeCounter = clock;
        S().currentLapTime = RaceManager::FormatTime(clock);
        S().passedAllNodes = true;
        S().NewLap();
    }
    // The fallbacks "none" and -1 differ from the times these tests store, so a missing key cannot
    // pass for a lap time.
    static std::string StoredText() { return PreferenceStore::GetString("BestTimeDust Bowl", "none"); }
    static float StoredFloat() { return PreferenceStore::GetFloat("BestTimeFloatDust Bowl", -1.0f); }

    int NewBest() const { return screens.Count("New best time!"); }

    RecordingGhost* ghost_ = nullptr;
    statstest::RecordingScreens screens;
};

TEST_F(StatisticsBestTimeTest, TheFirstLapOnAnUntimedTrackIsStoredAsItsBest) {
    Race(RaceManager::RaceType::Circuit);
    Lap(65.25f);
    // The parts are minutes, seconds and hundredths: 65.25 s is 1 minute, 5 seconds and 25
    // hundredths.
    EXPECT_EQ(StoredText(), "01:05:25");
    EXPECT_FLOAT_EQ(StoredFloat(), 65.25f);
    EXPECT_EQ(NewBest(), 1);
    EXPECT_FLOAT_EQ(S().bestLapCounter, 65.25f);
    EXPECT_EQ(S().bestLapTime, "01:05:25");
    EXPECT_EQ(S().prevLapTime, "01:05:25");
    EXPECT_FLOAT_EQ(S().prevLapCounter, 65.25f);
    EXPECT_FLOAT_EQ(S().lapTimeCounter, 0.0f) << "a count-up lap clock starts again";
}

TEST_F(StatisticsBestTimeTest, LaterLapsKeepTheBestInTheRaceAndInTheStore) {
    struct Lap2 {
        const char* what;
        float second;
        float best;
        const char* stored;
        std::vector<std::string> ghost;  // steps of the second lap
        int messages;                    // "New best time!" of the second lap
    };
    // A faster lap caches the ghost and a slower one reuses the cached one, each followed by a
    // clear. An equal lap counts as neither, so it takes no ghost step and gives no message.
    const Lap2 cases[] = {
        {"slower", 70.0f, 65.25f, "01:05:25", {"UseCached", "Clear"}, 0},
        {"faster", 60.5f, 60.5f, "01:00:50", {"Cache", "Clear"}, 1},
        {"equal", 65.25f, 65.25f, "01:05:25", {}, 0},
    };
    for (const Lap2& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the 60.5 stored by the "faster" case would still stand in the "equal" case,
        // and its first lap of 65.25 would be no new best.
        PreferenceStore::DeleteAll();
        // Build appends to these lists and S() returns the first entry, so a leftover entry would
        // make the checks read the previous case's racer.
        racers.clear();
        movers.clear();
        Race(RaceManager::RaceType::Circuit);
        Lap(65.25f);
        EXPECT_EQ(ghost_->calls, (std::vector<std::string>{"Cache", "Clear"})) << "first lap";
        // The first lap's steps and message are dropped, so what is checked below belongs to the
        // second lap alone.
        ghost_->calls.clear();
        screens.infos.clear();
        Lap(c.second);
        EXPECT_EQ(NewBest(), c.messages);
        EXPECT_FLOAT_EQ(S().bestLapCounter, c.best);
        EXPECT_EQ(S().bestLapTime, RaceManager::FormatTime(c.best));
        EXPECT_EQ(StoredText(), c.stored);
        EXPECT_FLOAT_EQ(StoredFloat(), c.best);
        EXPECT_EQ(ghost_->calls, c.ghost);
    }
}

TEST_F(StatisticsBestTimeTest, ABetterStoredTimeFromAnEarlierRaceStays) {
    PreferenceStore::SetString("BestTimeDust Bowl", "00:50:00");
    PreferenceStore::SetFloat("BestTimeFloatDust Bowl", 50.0f);
    Race(RaceManager::RaceType::Circuit);
    // 65.25 is the best of this race but slower than the stored 50, so the store stays and no
    // message appears: the message follows the stored best, not the race's.
    Lap(65.25f);
    EXPECT_FLOAT_EQ(S().bestLapCounter, 65.25f) << "the race's own best still counts";
    EXPECT_EQ(StoredText(), "00:50:00");
    EXPECT_FLOAT_EQ(StoredFloat(), 50.0f);
    EXPECT_EQ(NewBest(), 0);
}

TEST_F(StatisticsBestTimeTest, ANegativeLapClockIsNoLapTime) {
    // Elimination is the type that Race gives a count-down timer, the kind of clock that can pass
    // below zero.
    Race(RaceManager::RaceType::Elimination);
    Lap(-3.5f);
    EXPECT_FALSE(PreferenceStore::HasKey("BestTimeDust Bowl"));
    EXPECT_FALSE(PreferenceStore::HasKey("BestTimeFloatDust Bowl"));
    EXPECT_FLOAT_EQ(S().bestLapCounter, 0.0f);
    EXPECT_TRUE(ghost_->calls.empty());
    EXPECT_EQ(NewBest(), 0);
    EXPECT_EQ(S().lap, 2) << "the lap itself still counts";
    EXPECT_FLOAT_EQ(S().lapTimeCounter, -3.5f) << "a count-down clock runs on";
    // A normal lap afterwards is still stored. Had -3.5 been kept as a best, 20 could not have
    // beaten it.
    Lap(20.0f);
    EXPECT_FLOAT_EQ(StoredFloat(), 20.0f);
    EXPECT_EQ(StoredText(), "00:20:00");
}

TEST_F(StatisticsBestTimeTest, TheTextAndTheNumberComeFromTheSameValue) {
    Race(RaceManager::RaceType::Circuit);
    // The 61.0 lap is slower than 59.999 and leaves the store alone, so the pair must also agree
    // after a lap that writes nothing.
    for (float clock : {83.456f, 59.999f, 61.0f, 0.01f}) {
        Lap(clock);
        const float stored = StoredFloat();
        EXPECT_EQ(StoredText(), RaceManager::FormatTime(stored));
    }
    EXPECT_FLOAT_EQ(StoredFloat(), 0.01f);
}

TEST_F(StatisticsBestTimeTest, OpponentsNeverWriteTheTracksBest) {
    Race(RaceManager::RaceType::Circuit, "Opponent");
    Lap(40.0f);
    EXPECT_FLOAT_EQ(S().bestLapCounter, 40.0f);
    EXPECT_FALSE(PreferenceStore::HasKey("BestTimeDust Bowl"));
    EXPECT_FALSE(PreferenceStore::HasKey("BestTimeFloatDust Bowl"));
    EXPECT_EQ(NewBest(), 0);
}

TEST_F(StatisticsBestTimeTest, NoGhostStepsWithoutTheGhostSetting) {
    Race(RaceManager::RaceType::Circuit, "Player", false);
    Lap(65.25f);
    // Both laps set a new best, which with the setting on would make the ghost cache its values.
    Lap(60.0f);
    EXPECT_TRUE(ghost_->calls.empty());
}

TEST_F(StatisticsBestTimeTest, TheInfoMessagesSettingSilencesTheNewBestButStillStoresIt) {
    Race(RaceManager::RaceType::Circuit);
    // Set after Race, because the manager is created there.
    manager->showRaceInfoMessages = false;
    Lap(65.25f);
    EXPECT_FLOAT_EQ(StoredFloat(), 65.25f);
    EXPECT_EQ(NewBest(), 0);
}

}  // namespace
