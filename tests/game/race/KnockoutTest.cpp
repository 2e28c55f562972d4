/*
 * Checks what RaceManager::KnockoutRacer does to the racer, the screens, the ranking and the state
 * of the race. The type of race picks the wording, and whether the racer is the player decides
 * between a fail panel and a mere message. Each test loads a race of some type, starts it, knocks
 * a racer out and reads the fixture's recorders.
 */
#include <string>
#include <vector>

#include "engine/core/LayerMask.h"
#include "tests/game/race/OutcomesFixture.h"

namespace outcomestest {
namespace {

using Type = game::RaceManager::RaceType;

// The texts expected for one type of race: title and reason go to the fail panel, info to the
// short message.
struct KnockoutCase {
    const char* label;
    Type type;
    const char* title;
    const char* reason;
    const char* info;
};

class KnockoutTextsTest : public OutcomesFixture, public ::testing::WithParamInterface<KnockoutCase> {};

TEST_P(KnockoutTextsTest, ThePlayerOutOfTheRaceSeesWhy) {
    const KnockoutCase& c = GetParam();
    UseScreens();
    LoadRace({"You", "Dusty", "Rusty"}, true, c.type);
    race->playerName = "You";
    Start();
    race->KnockoutRacer(Stats(racers[0]));

    EXPECT_TRUE(Stats(racers[0]).knockedOut);
    EXPECT_EQ(race->raceState, game::RaceManager::RaceState::KnockedOut);
    ASSERT_EQ(screens.failTitles.size(), 1u);
    EXPECT_EQ(screens.failTitles[0], c.title);
    EXPECT_EQ(screens.failReasons[0], c.reason);
    ASSERT_EQ(screens.info.size(), 1u);
    // The message is the racer's name followed by a short reason, hence "You eliminated." here and
    // "Dusty knocked out." for an opponent.
    EXPECT_EQ(screens.info[0], c.info);
    EXPECT_TRUE(AllOn(*racers[0], eng::LayerMask::IgnoreCollision));
}

// Circuit has no wording of its own for a knockout and gets the same time-out texts as
// Checkpoints.
INSTANTIATE_TEST_SUITE_P(
    RaceTypes, KnockoutTextsTest,
    ::testing::Values(
        KnockoutCase{"Elimination", Type::Elimination, "ELIMINATED", "You were eliminated from the race.",
                     "You eliminated."},
        KnockoutCase{"LapKnockout", Type::LapKnockout, "KNOCKED OUT", "You were knocked out of the race.",
                     "You knocked out."},
        KnockoutCase{"Checkpoints", Type::Checkpoints, "TIMED OUT", "You ran out of time.", "You timed out."},
        KnockoutCase{"Circuit", Type::Circuit, "TIMED OUT", "You ran out of time.", "You timed out."}),
    [](const ::testing::TestParamInfo<KnockoutCase>& info) { return std::string(info.param.label); });

TEST_F(OutcomesFixture, AnOpponentKnockedOutLeavesTheRankingWithoutAFailPanel) {
    UseScreens();
    LoadRace({"You", "Dusty", "Rusty"}, true, Type::LapKnockout);
    Start();
    // Fixes the starting count, so that the drop to 2 below can only come from the knockout.
    ASSERT_EQ(game::RankManager::instance->currentRacers, 3);
    race->KnockoutRacer(Stats(racers[1]));

    EXPECT_TRUE(screens.failTitles.empty());
    // Losing an opponent leaves the race running; the KnockedOut state is for the player.
    EXPECT_EQ(race->raceState, game::RaceManager::RaceState::Racing);
    ASSERT_EQ(screens.info.size(), 1u);
    EXPECT_EQ(screens.info[0], "Dusty knocked out.");
    EXPECT_TRUE(AllOn(*racers[1], eng::LayerMask::IgnoreCollision));
    EXPECT_TRUE(AllOn(*racers[2], eng::LayerMask::Default));
    // The current count covers those still in the race, while the total keeps the one who is out.
    EXPECT_EQ(game::RankManager::instance->currentRacers, 2);
    EXPECT_EQ(game::RankManager::instance->totalRacers, 3);
}

TEST_F(OutcomesFixture, KnockingOutTheSameRacerTwiceDoesItOnce) {
    UseScreens();
    UseReplay();
    LoadRace({"You", "Dusty"}, true, Type::Elimination);
    Start();
    race->KnockoutRacer(Stats(racers[0]));
    // The racer is already out, so this call must add no panel and no message, and must not stop
    // the replay again.
    race->KnockoutRacer(Stats(racers[0]));
    EXPECT_EQ(screens.failTitles.size(), 1u);
    EXPECT_EQ(screens.info.size(), 1u);
    EXPECT_EQ(replay.stops, 1);
}

TEST_F(OutcomesFixture, InfoMessagesCanBeSwitchedOff) {
    UseScreens();
    LoadRace({"You", "Dusty"}, true, Type::Elimination);
    // The switch silences only the message; the knockout itself still takes place.
    race->showRaceInfoMessages = false;
    Start();
    race->KnockoutRacer(Stats(racers[1]));
    EXPECT_TRUE(screens.info.empty());
    EXPECT_TRUE(Stats(racers[1]).knockedOut);
}

}  // namespace
}  // namespace outcomestest
