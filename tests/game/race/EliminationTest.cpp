/*
 * Checks the elimination race, in which a clock knocks out the last-placed racer each time it runs
 * down. LoadThree sets up three racers and a 30-second clock and starts the race, after which
 * tests advance time to just before and just after each expiry. Ranking comes from RankManager, so
 * one test also removes it. The screens object records what the player would be shown.
 */
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "tests/game/race/OutcomesFixture.h"

namespace outcomestest {
namespace {

using Type = game::RaceManager::RaceType;
using State = game::RaceManager::RaceState;

class EliminationTest : public OutcomesFixture {
protected:
    // Three racers ranked in hierarchy order (no route: every completion is 0 and the order holds).
    void LoadThree(bool playerFirst = true) {
        UseScreens();
        LoadRace({"P", "A", "B"}, playerFirst, Type::Elimination);
        // Both are set before the start, so that the first knockout and the later ones are all 30
        // seconds apart.
        race->eliminationTime = 30.0f;
        race->eliminationCounter = 30.0f;
        Start();
    }
};

TEST_F(EliminationTest, TheClockKnocksOutTheLastEveryThirtySeconds) {
    LoadThree();
    // The steps add up to 29.9, 30.1, 59.9 and 60.1 seconds, so each knockout is caught within 0.2
    // seconds.
    RunSeconds(29.9);
    EXPECT_FALSE(Stats(racers[2]).knockedOut);
    RunSeconds(0.2);
    EXPECT_TRUE(Stats(racers[2]).knockedOut);
    EXPECT_FALSE(Stats(racers[1]).knockedOut);
    RunSeconds(29.8);
    EXPECT_FALSE(Stats(racers[1]).knockedOut);
    RunSeconds(0.2);
    EXPECT_TRUE(Stats(racers[1]).knockedOut);
    EXPECT_FALSE(Stats(racers[0]).knockedOut);
}

TEST_F(EliminationTest, ThePlayerLeftAloneFinishesAndEndsTheRace) {
    LoadThree();
    // Pays 250 for first place, so the balance below also proves that the player was ranked first.
    race->raceRewards = {{1, 250, "", ""}};
    // Long enough for the knockouts at 30 and 60 seconds, which leave the player alone.
    RunSeconds(60.1);
    EXPECT_TRUE(Stats(racers[2]).knockedOut);
    EXPECT_TRUE(Stats(racers[1]).knockedOut);
    EXPECT_FALSE(Stats(racers[0]).knockedOut);
    EXPECT_TRUE(Stats(racers[0]).finishedRace);
    EXPECT_TRUE(race->raceCompleted);
    EXPECT_EQ(game::PlayerData::currency, 250);
    // The race counts as completed at once, but the state changes only after a short delay.
    RunSeconds(3.1);
    EXPECT_EQ(race->raceState, game::RaceManager::RaceState::Complete);
    // The finished race stops the clock: nothing more happens.
    RunSeconds(40.0);
    EXPECT_FALSE(Stats(racers[0]).knockedOut);
}

TEST_F(EliminationTest, ThePlayerEliminatedWatchesTheClockRunToTheLastRacer) {
    UseScreens();
    // The player comes last in the hierarchy and so goes out first. LoadRace is told not to make
    // the first racer the player, so the tag is set by hand before the start.
    LoadRace({"A", "B", "P"}, false, Type::Elimination);
    racers[2]->SetTag("Player");
    race->eliminationTime = 30.0f;
    race->eliminationCounter = 30.0f;
    Start();
    RunSeconds(30.1);
    EXPECT_TRUE(Stats(racers[2]).knockedOut);
    EXPECT_EQ(race->raceState, State::KnockedOut);
    ASSERT_FALSE(screens.failTitles.empty());
    EXPECT_EQ(screens.failTitles[0], "ELIMINATED");
    RunSeconds(30.0);
    EXPECT_TRUE(Stats(racers[1]).knockedOut);
    EXPECT_FALSE(Stats(racers[0]).knockedOut);
    // One racer left: the clock keeps ticking and knocks nobody else out.
    RunSeconds(90.0);
    EXPECT_FALSE(Stats(racers[0]).knockedOut);
    EXPECT_EQ(game::RankManager::instance->currentRacers, 1);
}

TEST_F(EliminationTest, TheClockStandsStillWhilePaused) {
    LoadThree();
    // 20 seconds before the pause and 9.9 after it make 29.9. Had the paused 20 counted as well,
    // the knockout would already have happened.
    RunSeconds(20.0);
    eng::Time::SetTimeScale(0.0f);
    RunSeconds(20.0);
    EXPECT_FALSE(Stats(racers[2]).knockedOut);
    // The time scale is global, so it must be back at 1 before the clock can go on.
    eng::Time::SetTimeScale(1.0f);
    RunSeconds(9.9);
    EXPECT_FALSE(Stats(racers[2]).knockedOut);
    RunSeconds(0.2);
    EXPECT_TRUE(Stats(racers[2]).knockedOut);
}

TEST_F(EliminationTest, NoRankingOrNobodyRankedIsNoCrash) {
    LoadThree();
    // Knocking everybody out by hand leaves nobody to rank, so the clock's expiries in the next 65
    // seconds find no last place.
    for (eng::GameObject* r : racers) race->KnockoutRacer(Stats(r));
    EXPECT_EQ(race->GetLastPlace(), nullptr);
    RunSeconds(65.0);
    eng::Object::Destroy(game::RankManager::instance->gameObject());
    // Destroy takes effect only at the end of a frame, so one frame has to pass before the ranking
    // is gone.
    RunFrames(1);
    EXPECT_EQ(race->GetLastPlace(), nullptr);
    // 65 + 35 is 100 seconds, which takes the clock past its expiry at 90 with no ranking object
    // at all.
    RunSeconds(35.0);
}

TEST_F(EliminationTest, OtherRacesRunNoEliminationClock) {
    UseScreens();
    LoadRace({"P", "A", "B"}, true, Type::Circuit);
    // With one second on the counter, a clock running in this race type would strike well within
    // the 40 seconds.
    race->eliminationCounter = 1.0f;
    Start();
    RunSeconds(40.0);
    for (eng::GameObject* r : racers) EXPECT_FALSE(Stats(r).knockedOut);
}

}  // namespace
}  // namespace outcomestest
