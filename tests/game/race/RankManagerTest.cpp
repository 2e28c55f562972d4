#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/race/ProgressTracker.h"
#include "game/race/RaceLinks.h"
#include "game/race/RankManager.h"
#include "game/race/Statistics.h"
#include "tests/game/race/RaceFixture.h"

namespace {

using eng::GameObject;
using game::RankManager;
using game::Statistics;

struct FixedDriftPoints : eng::Behaviour, game::RaceLinks::DriftPoints {
    float points = 0.0f;
    float totalDriftPoints() const override { return points; }
};

// Four racers whose completion the test sets by hand (their trackers are switched off).
class RankManagerTest : public racefix::RaceFixture {
protected:
    void Load(game::RaceManager::RaceType type = game::RaceManager::RaceType::Circuit) {
        racefix::RaceSceneOptions o;
        o.slots = 4;
        o.settings = [type](game::RaceManager& m) { m.raceType = type; };
        LoadRaceScene(o);
        RunFrames(1);
        ranks = RankManager::instance;
        ASSERT_NE(ranks, nullptr);
        racers = Racers();
        ASSERT_EQ(racers.size(), 4u);
        for (size_t i = 0; i < racers.size(); ++i) {
            racers[i]->gameObject().SetName(std::string(1, static_cast<char>('A' + i)));
            racers[i]->GetComponent<game::ProgressTracker>()->SetEnabled(false);
        }
    }
    void Completion(const std::vector<float>& values) {
        for (size_t i = 0; i < values.size(); ++i)
            racers[i]->GetComponent<game::ProgressTracker>()->raceCompletion = values[i];
    }
    std::string Order() const {
        std::string s;
        for (const auto& r : ranks->racerRanks) s += r.racer ? r.racer->name() : std::string("-");
        return s;
    }
    std::string Ranks() const {
        std::string s;
        for (const auto& r : ranks->racerRanks)
            s += std::to_string(r.racer ? r.racer->GetComponent<Statistics>()->rank : 0);
        return s;
    }
    RankManager* ranks = nullptr;
    std::vector<Statistics*> racers;
};

TEST_F(RankManagerTest, StandingsFollowCompletionAndPublishEveryPlace) {
    Load();
    Completion({10.0f, 40.0f, 30.0f, 20.0f});
    RunFrames(30);
    EXPECT_EQ(Order(), "BCDA");
    EXPECT_EQ(Ranks(), "1234");
    EXPECT_EQ(ranks->totalRacers, 4);
    EXPECT_EQ(ranks->currentRacers, 4);
    // A finished racer counts whole at once, ahead of anyone still running.
    racers[0]->finishedRace = true;
    ranks->RankNow();
    EXPECT_EQ(Order(), "ABCD");
    EXPECT_EQ(racers[0]->rank, 1);
}

TEST_F(RankManagerTest, EqualCompletionKeepsThePlacesHeldBefore) {
    Load();
    Completion({1.0f, 2.0f, 3.0f, 4.0f});
    RunFrames(30);
    ASSERT_EQ(Order(), "DCBA");
    Completion({12.34f, 12.34f, 12.34f, 12.34f});
    for (int i = 0; i < 100; ++i) {
        RunFrames(1);
        ASSERT_EQ(Order(), "DCBA") << "frame " << i;
    }
    EXPECT_EQ(Ranks(), "1234");
    // A NaN sorts behind everyone and breaks nothing.
    Completion({std::numeric_limits<float>::quiet_NaN(), 12.0f, 12.0f, 12.0f});
    RunFrames(30);
    EXPECT_EQ(Order(), "DCBA");
    racers[2]->GetComponent<game::ProgressTracker>()->raceCompletion =
        std::numeric_limits<float>::quiet_NaN();
    racers[0]->GetComponent<game::ProgressTracker>()->raceCompletion = 50.0f;
    RunFrames(30);
    EXPECT_EQ(Order(), "ADBC");
}

TEST_F(RankManagerTest, SpeedTrapsRankByRecordAndZerosKeepTheirOrder) {
    Load(game::RaceManager::RaceType::SpeedTrap);
    Completion({90.0f, 80.0f, 70.0f, 10.0f});
    RunFrames(30);
    ASSERT_EQ(Order(), "ABCD");  // nobody has a record yet: the first order stays
    racers[3]->speedRecord = 250.0f;
    RunFrames(30);
    EXPECT_EQ(Order(), "DABC");
}

TEST_F(RankManagerTest, DriftPlacesComeFromThePointThresholdsAndMayBeShared) {
    Load();  // a drift race holds one racer; four drifters are set up as a circuit first
    ASSERT_EQ(racers.size(), 4u);
    game::RaceManager::instance->raceType = game::RaceManager::RaceType::Drift;
    const float points[] = {12000.0f, 7000.0f, 1000.0f, 999.0f};
    for (size_t i = 0; i < 4; ++i)
        racers[i]->gameObject().AddComponent<FixedDriftPoints>()->points = points[i];
    ranks->SetCarRank();
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(racers[i]->rank, static_cast<int>(i) + 1) << points[i];
    racers[1]->GetComponent<FixedDriftPoints>()->points = 20000.0f;
    ranks->SetCarRank();
    EXPECT_EQ(racers[0]->rank, 1);
    EXPECT_EQ(racers[1]->rank, 1);
}

TEST_F(RankManagerTest, KnockedOutRacersStayOnceAtTheTailTheFirstOutLast) {
    Load();
    Completion({50.0f, 40.0f, 30.0f, 20.0f});
    RunFrames(30);
    ASSERT_EQ(Order(), "ABCD");
    // The leader goes out: it drops behind the three still racing, its value frozen.
    racers[0]->knockedOut = true;
    ranks->RefreshRacerCount();
    EXPECT_EQ(ranks->totalRacers, 4);
    EXPECT_EQ(ranks->currentRacers, 3);
    RunFrames(30);
    EXPECT_EQ(Order(), "BCDA");
    EXPECT_EQ(Ranks(), "1234");
    // Then D, then C: the one out first stays last.
    racers[3]->knockedOut = true;
    ranks->RefreshRacerCount();
    racers[2]->knockedOut = true;
    ranks->RefreshRacerCount();
    RunFrames(30);
    EXPECT_EQ(Order(), "BCDA");
    EXPECT_EQ(ranks->currentRacers, 1);
    // A racer that leaves the scene leaves the standings.
    eng::Object::Destroy(&racers[3]->gameObject());
    RunFrames(1);
    ranks->RefreshRacerCount();
    EXPECT_EQ(Order(), "BCA");
    EXPECT_EQ(ranks->totalRacers, 3);
}

TEST_F(RankManagerTest, PlacesArePublishedAtATenthThenEveryHalfSecondOfGameTime) {
    racefix::RaceSceneOptions o;
    o.slots = 2;
    LoadRaceScene(o);  // no frame yet: the schedule starts with the first
    RunFrames(1);
    auto all = Racers();
    ASSERT_EQ(all.size(), 2u);
    for (auto* s : all) s->GetComponent<game::ProgressTracker>()->SetEnabled(false);
    all[0]->GetComponent<game::ProgressTracker>()->raceCompletion = 5.0f;
    all[1]->GetComponent<game::ProgressTracker>()->raceCompletion = 9.0f;
    RunFrames(3);  // 0.08 s in
    EXPECT_EQ(all[1]->rank, 0);
    RunFrames(2);  // 0.12 s
    EXPECT_EQ(all[1]->rank, 1);
    all[0]->GetComponent<game::ProgressTracker>()->raceCompletion = 20.0f;
    RunFrames(20);  // 0.52 s: not yet
    EXPECT_EQ(all[0]->rank, 2);
    eng::Time::SetTimeScale(0.0f);
    RunFrames(100);
    EXPECT_EQ(all[0]->rank, 2);  // paused: nothing published
    eng::Time::SetTimeScale(1.0f);
    RunFrames(5);  // past 0.6 s of game time
    EXPECT_EQ(all[0]->rank, 1);
}

}  // namespace
