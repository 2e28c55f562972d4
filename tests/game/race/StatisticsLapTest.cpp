/*
 * Checks how a racer's progress along the route turns into laps, lap times, a respawn point, a
 * finish and a knock-out. Nodes must be passed in order; passing the last one arms the lap, and
 * crossing the line then completes it and clears the arming. Completing the final lap finishes the
 * race and can hand the truck to a driver. Most tests drive a racer on the small statistics scene,
 * the knock-out tests call NewLap() on racers with published ranks, and the finish tests use the
 * shared race scene with its trackers and standings.
 */
#include <gtest/gtest.h>

#include "game/profile/PlayerData.h"
#include "game/race/RaceLinks.h"
#include "game/race/RaceManager.h"
#include "game/race/RankManager.h"
#include "game/race/Statistics.h"
#include "game/vehicles/CarDrive.h"
#include "tests/game/race/OutcomesFixture.h"
#include "tests/game/race/RaceFixture.h"
#include "tests/game/race/StatisticsFixture.h"

namespace {

using game::RaceManager;
using statstest::RacerOptions;
using statstest::StatisticsFixture;

class StatisticsLapTest : public StatisticsFixture {
protected:
    // The parameter named racers hides the fixture's list of the same name, so this method does
    // not empty that list. A test that builds a second race has to clear racers and movers itself,
    // or index 0 would still mean the earlier racer. The default is one racer with default
    // options.
    void Race(RaceManager::RaceType type, int laps, std::vector<RacerOptions> racers = {{}}, int nodes = -1) {
        game::RaceLinks::screens = &screens;
        Build(
            [&](RaceManager& rm) {
                rm.raceType = type;
                rm.totalLaps = laps;
                rm.raceStarted = true;
            },
            std::move(racers), {}, nodes);
    }
    statstest::RecordingScreens screens;
};

TEST_F(StatisticsLapTest, ThreeLapsFromTheGridFinishOnTheThirdCompletion) {
    Race(RaceManager::RaceType::Circuit, 3);
    game::Statistics& s = S();
    EXPECT_EQ(s.lap, 1);
    DriveTo(0, 10.0f);  // over the line from the grid: no node passed yet
    EXPECT_EQ(s.lap, 1);
    DriveTo(0, kLap + 10.0f);
    EXPECT_EQ(s.lap, 2);
    DriveTo(0, 2 * kLap + 10.0f);
    EXPECT_EQ(s.lap, 3);
    EXPECT_FALSE(s.finishedRace);
    // Completing the last lap still raises the counter, so a finished three-lap race reads 4.
    DriveTo(0, 3 * kLap + 10.0f);
    EXPECT_TRUE(s.finishedRace);
    EXPECT_EQ(s.lap, 4);
    // Finished and handed to a driver: further crossings count nothing.
    EXPECT_NE(s.GetComponent<game::RaceLinks::OpponentDriver>(), nullptr);
    DriveTo(0, 4 * kLap + 10.0f);
    EXPECT_EQ(s.lap, 4);
}

// Lap times come from the race clock, also where the lap clock counts down the time left.
class StatisticsLapTimeTest : public StatisticsFixture,
                              public ::testing::WithParamInterface<RaceManager::RaceType> {};

// The same two laps are driven for each race type in the suite below. The lap times must come out
// alike whether the lap clock runs up or down, since a time taken from a falling clock would not
// add up to the race time.
TEST_P(StatisticsLapTimeTest, EachLapsTimeIsKeptFromTheRaceClock) {
    Build(
        [](RaceManager& rm) {
            rm.raceType = GetParam();
            rm.totalLaps = 2;
            rm.raceStarted = true;
            rm.initialCheckpointTime = 1000.0f;  // a count-down clock with plenty left
        },
        {{}});
    game::Statistics& s = S();
    // The third argument is the speed: 20 here and 40 on the next lap, which gives the ratio of
    // about 2 checked at the end.
    DriveTo(0, kLap + 10.0f, 20.0f);
    ASSERT_EQ(s.lapTimes.size(), 1u);
    DriveTo(0, 2 * kLap + 10.0f, 40.0f);
    ASSERT_TRUE(s.finishedRace);
    ASSERT_EQ(s.lapTimes.size(), 2u);
    // The clocks stop at the finish: the laps add up to the race.
    EXPECT_NEAR(s.lapTimes[0] + s.lapTimes[1], s.totalTimeCounter, 1e-3f);
    // Twice the speed on the second lap (the first, from the grid, is a little longer).
    EXPECT_NEAR(s.lapTimes[0] / s.lapTimes[1], 2.0f, 0.3f);
}

INSTANTIATE_TEST_SUITE_P(CountingUpAndDown, StatisticsLapTimeTest,
                         ::testing::Values(RaceManager::RaceType::Circuit, RaceManager::RaceType::Checkpoints));

// Each case drives whole laps from the grid and compares the lap counter, the finish and the
// message count. The time trial has a total of 1 but is driven for 3 laps, so the counter reaches
// 4 without a finish; the one-lap race ends with the counter at 2.
TEST_F(StatisticsLapTest, LapsCountOnlyWhereTheRaceCountsThem) {
    struct Case {
        const char* what;
        RaceManager::RaceType type;
        const char* tag;
        int laps;
        int driven;  // laps driven
        int lapAfter;
        bool finished;
        int finalLapMessages;
    };
    const Case cases[] = {
        {"time trial never finishes by laps", RaceManager::RaceType::TimeTrial, "Player", 1, 3, 4, false, 0},
        {"an opponent sees no final-lap message", RaceManager::RaceType::Circuit, "Opponent", 2, 2, 3, true,
         0},
        {"one-lap race: finishes, no final-lap message", RaceManager::RaceType::Circuit, "Player", 1, 1, 2,
         true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        screens.infos.clear();
        // Each pass builds a new scene, and the checks below look at racer 0, so the previous
        // pass's racer has to go first.
        racers.clear();
        movers.clear();
        RacerOptions o;
        o.tag = c.tag;
        Race(c.type, c.laps, {o});
        DriveTo(0, c.driven * kLap + 10.0f);
        EXPECT_EQ(S().lap, c.lapAfter);
        EXPECT_EQ(S().finishedRace, c.finished);
        EXPECT_EQ(screens.Count("Final Lap!"), c.finalLapMessages);
    }
}

TEST_F(StatisticsLapTest, CrossingTheLineBeforeTheLastNodeCountsNoLap) {
    Race(RaceManager::RaceType::Circuit, 3);
    // Far enough to pass some nodes but not the last one, so the lap is not armed when the racer
    // jumps back behind the line.
    DriveTo(0, 150.0f);
    EXPECT_FALSE(S().passedAllNodes);
    movers[0]->Teleport(-15.0f);  // back behind the line by a short cut
    RunFrames(2);
    DriveTo(0, 10.0f);
    EXPECT_EQ(S().lap, 1);
}

TEST_F(StatisticsLapTest, ATruckWithTwoCollidersCrossingOnceCountsOneLap) {
    RacerOptions truck;
    truck.colliders = 2;  // chassis and cab both enter the line in the same step
    Race(RaceManager::RaceType::Circuit, 3, {truck});
    DriveTo(0, kLap + 10.0f);
    // A lap counted once per collider would already read 3 here.
    EXPECT_EQ(S().lap, 2);
    DriveTo(0, 2 * kLap + 10.0f);
    EXPECT_EQ(S().lap, 3);
}

TEST_F(StatisticsLapTest, AFrontRowRacerWhoseMarkerStartsPastTheLineNodeCountsItsFirstLap) {
    RacerOptions front;
    front.startDistance = -4.0f;  // the marker 16 m ahead: 12 m past node 0, 2 m from node 1
    front.lookAhead = 16.0f;
    Race(RaceManager::RaceType::Circuit, 3, {front});
    // Both nodes are already passed before the racer is driven at all. If node 0 had been missed
    // at the start, the nodes could not be passed in order and the first lap would never count.
    EXPECT_TRUE(S().passednodes[0]);
    EXPECT_TRUE(S().passednodes[1]);
    EXPECT_EQ(S().currentNodeNumber, 2);
    DriveTo(0, kLap + 10.0f);
    EXPECT_EQ(S().lap, 2);
}

// Follows one lap in small steps. The current node is the next one to reach, and the respawn point
// stays one node behind the last one passed. Passing the last node and completing the lap are
// separate events, the second needing the line.
TEST_F(StatisticsLapTest, NodesPassInOrderAndTheRespawnPointTrailsByOne) {
    Race(RaceManager::RaceType::Circuit, 3);
    game::Statistics& s = S();
    const int count = static_cast<int>(s.path.size());
    ASSERT_EQ(count, 28);
    EXPECT_EQ(s.lastPassedNode.get(), s.path.front().get());
    EXPECT_EQ(s.currentNodeNumber, 0);

    DriveTo(0, -12.0f, 5.0f);  // the marker 5 m ahead has node 0 in reach, node 1 not yet
    EXPECT_EQ(s.currentNodeNumber, 1);
    EXPECT_TRUE(s.passednodes[0]);
    EXPECT_EQ(s.lastPassedNode.get(), s.path.back().get()) << "node 0 passed: the last node";

    DriveTo(0, 60.0f);
    const int n = s.currentNodeNumber;
    EXPECT_GE(n, 6);
    // With n as the next node, n - 1 is the newest one passed and n - 2 is the respawn point. For
    // n = 6, nodes 0 to 5 are passed and the racer would return to node 4.
    EXPECT_EQ(s.lastPassedNode.get(), s.path[n - 2].get());
    for (int i = 0; i < count; ++i) EXPECT_EQ(s.passednodes[i], i < n) << i;

    DriveTo(0, kLap - 22.0f, 5.0f);  // the last node is in the marker's reach, node 0 not again
    EXPECT_TRUE(s.passedAllNodes);
    EXPECT_EQ(s.currentNodeNumber, 0) << "wraps at the node count";
    // The nodes are all passed but the line is still ahead, so the lap has not changed yet.
    EXPECT_EQ(s.lap, 1);
    DriveTo(0, kLap + 3.0f);
    EXPECT_EQ(s.lap, 2);
    EXPECT_FALSE(s.passedAllNodes);
}

// The two shortest routes are edge cases for the wrap of the node number and for the respawn
// point, which has no earlier node to trail to.
TEST_F(StatisticsLapTest, ARouteOfNoneOrOneNodeNeverCrashes) {
    // No nodes: nothing is ever passed, so the line never counts.
    Race(RaceManager::RaceType::Circuit, 3, {{}}, 0);
    EXPECT_TRUE(S().path.empty());
    EXPECT_EQ(S().lastPassedNode.get(), nullptr);
    DriveTo(0, kLap + 20.0f);
    EXPECT_EQ(S().lap, 1);
    EXPECT_EQ(S().currentNodeNumber, 0);

    // One node: it is the first and the last, passed again on every lap.
    racers.clear();
    movers.clear();
    Race(RaceManager::RaceType::Circuit, 3, {{}}, 1);
    game::Statistics& s = S();
    ASSERT_EQ(s.path.size(), 1u);
    DriveTo(0, kLap + 20.0f);
    EXPECT_EQ(s.currentNodeNumber, 0);
    EXPECT_EQ(s.lastPassedNode.get(), s.path.front().get());
    // The racer crosses the line twice, leaving the grid and after one lap. On a longer route the
    // first crossing counts nothing, but here the only node is passed by then, so the counter goes
    // 1, 2, 3.
    EXPECT_EQ(s.lap, 3) << "the node sits at the line: each crossing after it counts";
}

// The scene is loaded without a race manager, so the component has nothing to take its race
// settings from and must disable itself.
TEST_F(StatisticsLapTest, AManagerlessRacerSwitchesItselfOff) {
    LoadScene([&](eng::Scene&) {
        eng::GameObject* racer = eng::GameObject::Create("Loose");
        racers.push_back(racer->AddComponent<game::Statistics>());
    });
    RunFrames(2);
    EXPECT_FALSE(S().enabled());
}

}  // namespace

namespace {

TEST_F(StatisticsLapTest, FinalLapShowsOnceInWhiteAsTheLastLapStartsForThePlayerOnly) {
    for (const char* tag : {"Player", "Opponent"}) {
        SCOPED_TRACE(tag);
        screens.infos.clear();
        racers.clear();
        movers.clear();
        RacerOptions o;
        o.tag = tag;
        Race(RaceManager::RaceType::Circuit, 3, {o});
        // One lap done means lap 2 of 3 is starting, so no message is due yet. It comes with the
        // second completion, and the third must not repeat it.
        DriveTo(0, kLap + 10.0f);
        EXPECT_EQ(screens.Count("Final Lap!"), 0);
        DriveTo(0, 2 * kLap + 10.0f);
        const bool player = std::string(tag) == "Player";
        ASSERT_EQ(screens.Count("Final Lap!"), player ? 1 : 0);
        for (const auto& info : screens.infos)
            if (info.text == "Final Lap!") {
                EXPECT_FLOAT_EQ(info.time, 2.0f);
                EXPECT_EQ(info.colour, eng::Color::white());
            }
        DriveTo(0, 3 * kLap + 10.0f);
        EXPECT_EQ(screens.Count("Final Lap!"), player ? 1 : 0);
        EXPECT_TRUE(S().finishedRace);
        EXPECT_EQ(manager->raceCompleted, player) << "only the player's finish ends the race";
    }
}

TEST_F(StatisticsLapTest, TheInfoMessagesSettingSilencesTheFinalLap) {
    // The screens are linked all the same, so an empty list shows that the setting held the
    // message back and not that nobody was listening.
    game::RaceLinks::screens = &screens;
    Build(
        [](RaceManager& rm) {
            rm.totalLaps = 2;
            rm.raceStarted = true;
            rm.showRaceInfoMessages = false;
        },
        {{}});
    DriveTo(0, kLap + 10.0f);
    EXPECT_EQ(S().lap, 2);
    EXPECT_TRUE(screens.infos.empty());
}

// With continueAfterFinish off, the finish still counts but no driver is put on the truck.
TEST_F(StatisticsLapTest, AFinishedRacerIsHeldWhenTheRaceDoesNotContinueAfterTheFinish) {
    Build(
        [](RaceManager& rm) {
            rm.totalLaps = 1;
            rm.raceStarted = true;
            rm.continueAfterFinish = false;
        },
        {{}});
    DriveTo(0, kLap + 10.0f);
    EXPECT_TRUE(S().finishedRace);
    EXPECT_EQ(S().GetComponent<game::RaceLinks::OpponentDriver>(), nullptr);
}

// The first AIMode() call adds a driver and later ones reuse it. PlayerMode() only disables the
// driver, so switching back and forth must not pile up components.
TEST_F(StatisticsLapTest, AIModeHandsTheTruckToADriverAndPlayerModeTakesItBack) {
    Race(RaceManager::RaceType::Circuit, 3);
    eng::GameObject& truck = S().gameObject();
    auto* drive = truck.AddComponent<game::CarDrive>();
    S().AIMode();
    EXPECT_TRUE(drive->externallyControlled);
    auto* follower = truck.GetComponent<racefix::StandInDriver>();
    ASSERT_NE(follower, nullptr) << "the driver maker's driver";
    EXPECT_TRUE(follower->enabled());

    S().PlayerMode();
    EXPECT_FALSE(drive->externallyControlled);
    EXPECT_FALSE(follower->enabled());
    S().AIMode();
    EXPECT_TRUE(drive->externallyControlled);
    EXPECT_TRUE(follower->enabled());
    EXPECT_EQ(truck.GetComponents<racefix::StandInDriver>().size(), 1u) << "the driver it has is switched on";
}

TEST_F(StatisticsLapTest, AIModeAsksTheDriverMakerWhenThereIsOne) {
    Race(RaceManager::RaceType::Circuit, 3);
    std::vector<eng::GameObject*> asked;
    // Replaces the hook that supplies drivers with one that only notes the request. AIMode() must
    // then ask once, for this truck, and add no driver of its own.
    game::RaceLinks::addOpponentDriver = [&](eng::GameObject& go) { asked.push_back(&go); };
    S().AIMode();
    EXPECT_EQ(asked, std::vector<eng::GameObject*>{&S().gameObject()});
    EXPECT_EQ(S().GetComponent<racefix::StandInDriver>(), nullptr);
}

}  // namespace

// Lap knock-out on the outcome tests' scene: four racers ranked in the order they were made.
namespace outcomestest {
namespace {

class StatisticsLapKnockoutTest : public OutcomesFixture {};

TEST_F(StatisticsLapKnockoutTest, TheSecondToLastCompletingALapKnocksOutTheLast) {
    struct Case {
        int completes;   // index of the racer completing a lap (rank = index + 1)
        int knockedOut;  // index, or -1
    };
    // Racer 2 holds rank 3 of 4, so its completed lap knocks out racer 3, who is ranked last. A
    // lap by the first, the second or the last racer knocks out nobody.
    for (const Case c : {Case{2, 3}, Case{0, -1}, Case{1, -1}, Case{3, -1}}) {
        SCOPED_TRACE(c.completes);
        racers.clear();
        LoadRace({"You", "Dusty", "Rusty", "Sandy"}, true, game::RaceManager::RaceType::LapKnockout);
        Start();
        RunSeconds(0.2);  // the first ranks are published
        // NewLap() goes by the published rank and the number of racers still in, so both are
        // confirmed before the call.
        ASSERT_EQ(Stats(racers[2]).rank, 3);
        ASSERT_EQ(game::RankManager::instance->currentRacers, 4);
        // Called directly, without driving a lap, so the order of the racers cannot change first.
        Stats(racers[c.completes]).NewLap();
        for (int i = 0; i < 4; ++i) EXPECT_EQ(Stats(racers[i]).knockedOut, i == c.knockedOut) << i;
    }
}

TEST_F(StatisticsLapKnockoutTest, OnlyALapKnockoutRaceKnocksOutOnALap) {
    LoadRace({"You", "Dusty", "Rusty", "Sandy"}, true, game::RaceManager::RaceType::Circuit);
    Start();
    RunSeconds(0.2);
    // The same call that knocks out racer 3 in a knock-out race; here only the race type differs.
    Stats(racers[2]).NewLap();
    EXPECT_FALSE(Stats(racers[3]).knockedOut);
}

}  // namespace
}  // namespace outcomestest

// The finish on the shared race scene: real trackers and standings.
namespace racefix {
namespace {

class StatisticsFinishTest : public RaceFixture {};

// The finish must use the live standings and not the rank last published. The two rewards are far
// apart, 1000 for first and 10 for second, so the currency at the end shows which position was
// paid.
TEST_F(StatisticsFinishTest, APlayerFinishingJustAfterAnOvertakeIsPaidForTheTruePosition) {
    RaceSceneOptions options;
    options.slots = 2;
    options.settings = [](game::RaceManager& rm) {
        rm.totalRacers = 2;
        rm.totalLaps = 1;
        rm.raceRewards = {{0, 1000, "", ""}, {0, 10, "", ""}};
    };
    LoadRaceScene(options);
    RunFrames(1);  // the grid is filled
    StartNow();
    eng::GameObject* player = Player();
    ASSERT_NE(player, nullptr);
    eng::GameObject* opponent = nullptr;
    for (game::Statistics* s : Racers())
        if (&s->gameObject() != player) opponent = &s->gameObject();
    ASSERT_NE(opponent, nullptr);
    auto& you = *player->GetComponent<game::Statistics>();
    // The player starts 10 m behind the opponent and to the other side of the route, so it is
    // second with room to pass.
    PlaceOnRoute(*player, 20.0f, -2.0f);
    PlaceOnRoute(*opponent, 30.0f, 2.0f);
    RunSeconds(1.0);
    ASSERT_EQ(you.rank, 2);

    // Just after a publication (it writes the rank back), overtake: the standings see it at once,
    // the published rank only at its next turn half a second later.
    you.rank = 0;
    for (int i = 0; i < 40 && you.rank == 0; ++i) RunFrames(1);
    ASSERT_EQ(you.rank, 2);
    game::RankManager& ranks = *game::RankManager::instance;
    // Each step covers 0.8 m, so 20 steps give up to 16 m in 0.4 seconds. That is enough to close
    // the 10 m gap and still ends before the half-second publication.
    for (int i = 0; i < 20 && ranks.racerRanks[0].racer.get() != player; ++i)
        DriveAlong(*player, 40.0f, 0.02f);
    ASSERT_EQ(ranks.racerRanks[0].racer.get(), player);
    ASSERT_EQ(you.rank, 2) << "the overtake must come before the next publication";
    you.FinishRace();
    EXPECT_EQ(you.rank, 1);
    EXPECT_TRUE(game::RaceManager::instance->raceCompleted);
    EXPECT_EQ(game::PlayerData::currency, 1000);
}

// Runs the real tracker over two laps with one trap, so a lap must be counted and the trap must
// count again on the second lap.
TEST_F(StatisticsFinishTest, ASpeedTrapRaceOnTheSharedSceneCountsLapsAndTrapsWithTheRealTracker) {
    RaceSceneOptions options;
    options.slots = 1;
    options.screens = true;
    options.gates = {{game::Checkpoint::CheckpointType::Speedtrap, 0.5f, 10.0f}};
    options.settings = [](game::RaceManager& rm) {
        rm.totalRacers = 1;
        rm.totalLaps = 2;
        rm.raceType = game::RaceManager::RaceType::SpeedTrap;
    };
    LoadRaceScene(options);
    RunFrames(1);
    StartNow();
    eng::GameObject* player = Player();
    ASSERT_NE(player, nullptr);
    auto& you = *player->GetComponent<game::Statistics>();
    ASSERT_EQ(you.checkpoints.size(), 1u);
    const float L = RouteLength();
    // The time is distance divided by speed: at 20 m/s this covers one lap and 20 m more. That
    // speed is 72 km/h, so one trap gives 72 and two give 144.
    DriveAlong(*player, 20.0f, (L + 20.0f) / 20.0f);
    EXPECT_EQ(you.lap, 2);
    EXPECT_FLOAT_EQ(you.speedRecord, 72.0f);
    DriveAlong(*player, 20.0f, L / 20.0f);
    EXPECT_TRUE(you.finishedRace);
    EXPECT_FLOAT_EQ(you.speedRecord, 144.0f);
    // Adding the comparisons counts matching messages: one for the last lap and one for each pass
    // of the trap.
    int finalLap = 0, traps = 0;
    for (const std::string& info : screens.infos) {
        finalLap += info == "Final Lap!";
        traps += info == "+ 72KMH";
    }
    EXPECT_EQ(finalLap, 1);
    EXPECT_EQ(traps, 2);
    EXPECT_GT(you.bestLapCounter, 0.0f);
}

}  // namespace
}  // namespace racefix
