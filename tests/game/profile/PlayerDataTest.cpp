/*
 * Pins the arithmetic of PlayerData's three balances and how the class-level values relate to the
 * stored keys. Tests either put values in the store or set the memory copies, call one operation,
 * and compare both sides. ReopenStore stands for a restart: it zeroes the memory copies while the
 * file stays, so whatever is right afterwards was read from the store.
 */
#include <limits>

#include "engine/core/Log.h"
#include "game/profile/PlayerData.h"
#include "tests/game/profile/ProfileTest.h"

using eng::PreferenceStore;
using game::PlayerData;

namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

class PlayerDataTest : public profiletest::ProfileTest {};

TEST_F(PlayerDataTest, DeductionsTestOnlyThatTheBalanceIsPositive) {
    struct Case {
        int32_t balance, amount, want;
    };
    // Only a balance above zero is reduced. 1 - kMax is -2147483646, which is kMin + 2 and still
    // fits; 5 - kMin would be 2147483653, past the top, so it is held at kMax.
    const Case cases[] = {
        {0, 500, 0},                             // nothing to take from
        {300, 500, -200},                        // a positive balance may go negative
        {500, 500, 0},       {-200, 100, -200},  // already negative: untouched
        {1, kMax, kMin + 2}, {5, kMin, kMax},    // a negative deduction sticks at the top instead of wrapping
    };
    for (const Case& c : cases) {
        // The same table runs against coins, trophies and ads, since all three must follow one
        // rule.
        for (int kind = 0; kind < 3; ++kind) {
            const char* key = kind == 0 ? "Currency" : kind == 1 ? "Trophies" : "Ads";
            PreferenceStore::SetInt(key, c.balance);
            if (kind == 0) {
                PlayerData::LoadCurrency();
                PlayerData::DeductCurrency(c.amount);
                EXPECT_EQ(PlayerData::currency, c.want) << key << " " << c.balance << " - " << c.amount;
            } else if (kind == 1) {
                // One load reads both coins and trophies. The pass before has left "Currency"
                // stored, so this load does not fall back to the starting balances and wipe the
                // value just set.
                PlayerData::LoadCurrency();
                PlayerData::DeductTrophies(c.amount);
                EXPECT_EQ(PlayerData::Trophies, c.want) << key << " " << c.balance << " - " << c.amount;
            } else {
                PlayerData::LoadAds();
                PlayerData::DeductAds(c.amount);
                EXPECT_EQ(PlayerData::ads, c.want) << key << " " << c.balance << " - " << c.amount;
            }
            // 12345 matches no expected result, so a key that was not written fails the check.
            EXPECT_EQ(PreferenceStore::GetInt(key, 12345), c.want) << key << " is written in every case";
        }
    }
}

TEST_F(PlayerDataTest, AdditionsStartFromTheStoredValueAndSaturate) {
    struct Case {
        int32_t stored, amount, want;
    };
    // The second and third rows pass the int32 limits by 90 and must stop at the limit instead of
    // wrapping.
    const Case cases[] = {
        {100, 250, 350},
        {kMax - 10, 100, kMax},
        {kMin + 10, -100, kMin},
        {-50, 20, -30},
    };
    for (const Case& c : cases) {
        PreferenceStore::SetInt("Currency", c.stored);
        PreferenceStore::SetInt("Trophies", c.stored);
        PreferenceStore::SetInt("Ads", c.stored);
        // Starting from the 7 would turn the first row into 257 instead of 350.
        PlayerData::currency = PlayerData::Trophies = PlayerData::ads = 7;  // stale memory loses
        PlayerData::AddCurrency(c.amount);
        PlayerData::AddTrophies(c.amount);
        PlayerData::Add_Ads(c.amount);
        EXPECT_EQ(PlayerData::currency, c.want) << c.stored << " + " << c.amount;
        EXPECT_EQ(PlayerData::Trophies, c.want) << c.stored << " + " << c.amount;
        EXPECT_EQ(PlayerData::ads, c.want) << c.stored << " + " << c.amount;
        EXPECT_EQ(PreferenceStore::GetInt("Currency"), c.want);
        EXPECT_EQ(PreferenceStore::GetInt("Trophies"), c.want);
        EXPECT_EQ(PreferenceStore::GetInt("Ads"), c.want);
    }
}

TEST_F(PlayerDataTest, WithNothingStoredAnAdditionStartsFromMemory) {
    // The store is empty here, so the values in memory are the only base: 40 + 10 and 2 + 1.
    PlayerData::currency = 40;
    PlayerData::ads = 2;
    PlayerData::AddCurrency(10);
    PlayerData::Add_Ads(1);
    EXPECT_EQ(PreferenceStore::GetInt("Currency"), 50);
    EXPECT_EQ(PreferenceStore::GetInt("Ads"), 3);
}

TEST_F(PlayerDataTest, AfterARestartTrophiesAreLoadedAndCoinsLeaveThemAlone) {
    PlayerData::LoadCurrency();  // fresh store: starting balances
    PlayerData::AddCurrency(1000);
    PlayerData::AddTrophies(7);
    // Memory is all zeros after this, so the 7 and 1000 below can only come from the file.
    ReopenStore();

    PlayerData::LoadCurrency();
    EXPECT_EQ(PlayerData::Trophies, 7);
    EXPECT_EQ(PlayerData::currency, 1000);
    PlayerData::AddCurrency(500);
    // Adding coins must leave the trophy key as it was.
    EXPECT_EQ(PreferenceStore::GetInt("Trophies"), 7);
    EXPECT_EQ(PreferenceStore::GetInt("Currency"), 1500);
}

TEST_F(PlayerDataTest, ChangingOneBalanceInAProcessThatNeverLoadedKeepsTheOther) {
    PreferenceStore::SetInt("Currency", 900);
    PreferenceStore::SetInt("Trophies", 12);
    PreferenceStore::SetInt("Ads", 3);
    ReopenStore();  // a race started directly: LoadCurrency never ran

    PlayerData::AddCurrency(100);
    // Trophies are 0 in memory at this point; writing both balances together would store that 0
    // over the 12.
    EXPECT_EQ(PreferenceStore::GetInt("Trophies"), 12);
    PlayerData::AddTrophies(1);
    EXPECT_EQ(PreferenceStore::GetInt("Currency"), 1000);
    PlayerData::DeductCurrency(300);
    EXPECT_EQ(PreferenceStore::GetInt("Currency"), 700);
    EXPECT_EQ(PreferenceStore::GetInt("Trophies"), 13);
    // Works from the stored 3, as the 0 in memory would leave nothing to deduct from.
    PlayerData::DeductAds(1);
    EXPECT_EQ(PreferenceStore::GetInt("Ads"), 2);
}

TEST_F(PlayerDataTest, AMissingBalanceGetsTheStartingValuesAndKeepsEveryOtherKey) {
    PreferenceStore::SetInt("ownCar3", 1);
    PreferenceStore::SetInt("PrivacyPolicySet", 1);
    PreferenceStore::SetFloat("carColor0h", 0.25f);
    PreferenceStore::SetString("Name", "Rusty");
    // Ads are one of the balances, so this stored 1 is replaced by the starting value, while the
    // four keys above survive.
    PreferenceStore::SetInt("Ads", 1);
    PlayerData::startingCurrency = 250;
    PlayerData::startingTrophies = 2;
    PlayerData::startingAds = 0;

    eng::LogCapture log;
    PlayerData::LoadCurrency();
    EXPECT_TRUE(log.contains("Player data has been reset."));
    EXPECT_EQ(PlayerData::currency, 250);
    EXPECT_EQ(PlayerData::Trophies, 2);
    EXPECT_EQ(PlayerData::ads, 0);
    EXPECT_EQ(PreferenceStore::GetInt("Currency"), 250);
    EXPECT_EQ(PreferenceStore::GetInt("Trophies"), 2);
    // The starting value is 0, so a default of -1 is needed to show that it was really written.
    EXPECT_EQ(PreferenceStore::GetInt("Ads", -1), 0);
    EXPECT_EQ(PreferenceStore::GetInt("ownCar3"), 1);
    EXPECT_EQ(PreferenceStore::GetInt("PrivacyPolicySet"), 1);
    EXPECT_EQ(PreferenceStore::GetFloat("carColor0h"), 0.25f);
    EXPECT_EQ(PreferenceStore::GetString("Name"), "Rusty");

    // Without clearing, the message from the first load would still be found.
    log.Clear();
    PlayerData::LoadCurrency();  // now present: just read
    EXPECT_FALSE(log.contains("Player data has been reset."));
}

TEST_F(PlayerDataTest, AdsLoadOnlyWhenStoredAndUnlockWritesOne) {
    PlayerData::ads = 4;
    PlayerData::LoadAds();
    // With no key stored the load keeps the 4 in memory; it does not reset to a starting value as
    // LoadCurrency does.
    EXPECT_EQ(PlayerData::ads, 4);
    PreferenceStore::SetInt("Ads", 1);
    PlayerData::LoadAds();
    EXPECT_EQ(PlayerData::ads, 1);

    // The item's name is used as the key itself, spaces and sign included.
    PlayerData::Unlock("Track # 4");
    EXPECT_EQ(PreferenceStore::GetInt("Track # 4"), 1);
}

}  // namespace
