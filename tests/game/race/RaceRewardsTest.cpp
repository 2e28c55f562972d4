/*
 * Checks what a finishing position pays: coins and trophies in the profile, unlocks in the
 * preference store, texts on the reward screen and analytics events. Each test loads a race,
 * replaces the manager's reward table and calls CalculateRaceRewards directly, so no race has to
 * be driven. Screens and analytics are connected only where a test asks for them, before the race
 * is loaded.
 */
#include <string>
#include <vector>

#include "engine/store/PreferenceStore.h"
#include "game/profile/PlayerData.h"
#include "tests/game/race/OutcomesFixture.h"

namespace outcomestest {
namespace {

using Rewards = game::RaceManager::RaceRewards;

// The text lists hold only the non-empty texts in the order shown, so an empty list means that
// nothing was displayed.
struct RewardCase {
    const char* label;
    std::vector<Rewards> table;
    int position;
    int coins, trophies;
    std::vector<std::string> currencyTexts, vehicleTexts;
    int resourceEvents;
};

class RaceRewardsTest : public OutcomesFixture, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RaceRewardsTest, PaysThePositionsEntryIntoTheProfile) {
    const RewardCase& c = GetParam();
    UseScreens();
    UseAnalytics();
    LoadRace({});
    // Set after loading, so the table is the test's own and not one from the scene.
    race->raceRewards = c.table;
    race->CalculateRaceRewards(c.position);

    EXPECT_EQ(game::PlayerData::currency, c.coins);
    EXPECT_EQ(game::PlayerData::Trophies, c.trophies);
    // The coins must reach the stored preference as well as the value in memory.
    EXPECT_EQ(eng::PreferenceStore::GetInt("Currency"), c.coins);
    std::vector<std::string> currencyTexts, vehicleTexts;
    // One index serves both lists, which hold a currency and a vehicle text for each reward shown;
    // blank ones are dropped before comparing.
    for (size_t i = 0; i < screens.rewardCurrency.size(); ++i) {
        if (!screens.rewardCurrency[i].empty()) currencyTexts.push_back(screens.rewardCurrency[i]);
        if (!screens.rewardVehicle[i].empty()) vehicleTexts.push_back(screens.rewardVehicle[i]);
    }
    EXPECT_EQ(currencyTexts, c.currencyTexts);
    EXPECT_EQ(vehicleTexts, c.vehicleTexts);
    EXPECT_EQ(static_cast<int>(analytics.resources.size()), c.resourceEvents);
    for (const std::string& e : analytics.resources)
        EXPECT_EQ(e, "Currency|" + std::to_string(c.coins) + "|Race Win Reward|Coins");
}

// Entries hold trophies, coins, a vehicle key and a track key. Position p reads entry p - 1, so
// first place pays 12500 coins and 3 trophies.
const std::vector<Rewards> kThree = {{3, 12500, "", ""}, {2, 900, "", ""}, {1, 500, "", ""}};
const std::vector<Rewards> kFour = {{3, 12500, "", ""}, {2, 900, "", ""}, {1, 500, "", ""}, {0, 500, "", ""}};

// Positions outside the table, such as 4 of 3, 0 and -1, pay nothing and show nothing. In
// UnlockWithoutCoins the entry lists 2 trophies but none are expected, because trophies come only
// together with coins.
INSTANTIATE_TEST_SUITE_P(
    Positions, RaceRewardsTest,
    ::testing::Values(
        RewardCase{"FourthOfThree", kThree, 4, 0, 0, {}, {}, 0},
        RewardCase{"FourthOfFour", kFour, 4, 500, 0, {"500", "00"}, {}, 1},
        RewardCase{"First", kThree, 1, 12500, 3, {"12,500"}, {}, 1},
        RewardCase{"PositionZero", kThree, 0, 0, 0, {}, {}, 0},
        RewardCase{"PositionMinusOne", kThree, -1, 0, 0, {}, {}, 0},
        RewardCase{
            "UnlockWithoutCoins", {{2, 0, "Vehicle_Monster", ""}}, 1, 0, 0, {}, {"Vehicle_Monster"}, 0},
        RewardCase{
            "CoinsAndUnlock", {{1, 700, "Vehicle_Monster", ""}}, 1, 700, 1, {"700"}, {"Vehicle_Monster"}, 2}),
    [](const ::testing::TestParamInfo<RewardCase>& info) { return std::string(info.param.label); });

TEST_F(OutcomesFixture, AnUnlockAlreadyStoredIsNotGrantedAgain) {
    UseScreens();
    LoadRace({});
    // Stored as 5 so that a second grant, which would write 1, could not go unnoticed.
    eng::PreferenceStore::SetInt("Track_7", 5);
    race->raceRewards = {{0, 0, "", "Track_7"}, {0, 0, "", "Track_8"}};
    race->CalculateRaceRewards(1);
    EXPECT_EQ(eng::PreferenceStore::GetInt("Track_7"), 5);
    EXPECT_TRUE(screens.rewardTrack.empty());

    // The counterpart: a key not yet stored is set to 1 and shown, so the silence above came from
    // the earlier unlock.
    race->CalculateRaceRewards(2);
    EXPECT_EQ(eng::PreferenceStore::GetInt("Track_8"), 1);
    ASSERT_EQ(screens.rewardTrack.size(), 1u);
    EXPECT_EQ(screens.rewardTrack[0], "Track_8");
}

TEST_F(OutcomesFixture, RewardsWithoutScreensStillPay) {
    // UseScreens is left out on purpose: payment and unlocking must not depend on anything being
    // displayed.
    LoadRace({});
    race->raceRewards = {{2, 1500, "Vehicle_X", ""}};
    race->CalculateRaceRewards(1);
    EXPECT_EQ(game::PlayerData::currency, 1500);
    EXPECT_EQ(game::PlayerData::Trophies, 2);
    EXPECT_TRUE(eng::PreferenceStore::HasKey("Vehicle_X"));
}

}  // namespace
}  // namespace outcomestest
