/*
 * Checks which preference keys SaveUserData reads and writes, and what its getters return for keys
 * nobody has written. A test builds its scene through LoadProfileScene, which runs one frame, so
 * the first-run set-up is already over when the test body goes on. Whatever that set-up should
 * see, such as a stored flag or the colour receiver, must therefore be in place before the call.
 * Most setter tests look at the raw key as well as the getter, so a key changed in both places at
 * once still fails.
 */
#include <string>
#include <vector>

#include "content/catalogue/Catalogue.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/profile/PlayerData.h"
#include "game/profile/SaveUserData.h"
#include "tests/game/profile/ProfileTest.h"

using eng::PreferenceStore;
using game::SaveUserData;

namespace {

class SaveUserDataTest : public profiletest::ProfileTest {
protected:
    // The receiver is static and outlives the test, while the lambda put there captures a local
    // vector by reference. Clearing it keeps a later test's first run from calling into a dead
    // stack frame.
    ~SaveUserDataTest() override { SaveUserData::firstCarColorReceiver = nullptr; }

    // A start-up scene holding the profile with the game's catalogue, run to its first frame.
    SaveUserData& LoadProfileScene() {
        // The lambda below fills this pointer by reference, so LoadScene has to run the lambda
        // before returning. The pointer does not own the component.
        SaveUserData* profile = nullptr;
        LoadScene([&](eng::Scene&) {
            profile = eng::GameObject::Create("SaveUserData")->AddComponent<SaveUserData>();
            // The catalogue is filled while the scene is being built, so code that runs in the
            // first frame already finds the lists.
            content::FillCatalogue(*profile);
        });
        RunFrames(1);
        return *profile;
    }
};

// Item 0 of each kind, which the first run marks as owned. The two arrays list the kinds in the
// same order; note the plural ownProbs here against the singular selectedProb below.
const char* const kOwnershipKeys[] = {"ownCar0",   "ownSteeringWheel0", "ownTyreRim0",     "ownCarPaint0",
                                      "ownProbs0", "ownNos0",           "ownEndParticle0", "ownDecal0"};
const char* const kSelectionKeys[] = {"selectedCar",         "selectedSteeringWheel", "selectedRim",
                                      "selectedCarPaint",    "selectedProb",          "selectedNos",
                                      "selectedEndParticle", "selectedDecal"};

TEST_F(SaveUserDataTest, AFreshStoreAfterTheFirstRunHoldsFlagsOwnershipAndABrightColourPerTruck) {
    std::vector<int> handedToGarage;
    // Runs during LoadProfileScene, not at the end of the test. Reading the store from inside the
    // callback proves that each colour is written before it is handed over.
    SaveUserData::firstCarColorReceiver = [&](int n, float h, float s, float v) {
        handedToGarage.push_back(n);
        const std::string base = "carColor" + std::to_string(n);
        EXPECT_EQ(PreferenceStore::GetFloat(base + "h", -1), h) << "the garage gets the stored colour";
        EXPECT_EQ(PreferenceStore::GetFloat(base + "s", -1), s);
        EXPECT_EQ(PreferenceStore::GetFloat(base + "v", -1), v);
    };
    SaveUserData& profile = LoadProfileScene();

    EXPECT_EQ(PreferenceStore::GetInt("firstTime"), 1);
    for (const char* key : kOwnershipKeys) EXPECT_EQ(PreferenceStore::GetInt(key), 1) << key;
    // The default of -1 tells a missing key from a stored 0, which a plain GetInt(key) could not
    // be relied on to do.
    for (const char* key : kSelectionKeys) {
        EXPECT_EQ(PreferenceStore::GetInt(key, -1), -1) << key << " is never written by the first run";
    }
    // The selection keys are absent, so this 0 is the getter's own default. It names item 0, which
    // the first run has just marked as owned.
    EXPECT_EQ(profile.getSelectedCar(), 0);
    EXPECT_EQ(profile.getSelectedDecal(), 0);

    ASSERT_EQ(profile.carPrefabs.size(), 6u);
    std::vector<float> hues;
    for (int n = 0; n < 6; ++n) {
        const std::string base = "carColor" + std::to_string(n);
        // All three channels must exist before the getter is used, because a missing colour reads
        // as white instead of failing.
        ASSERT_TRUE(PreferenceStore::HasKey(base + "h") && PreferenceStore::HasKey(base + "s") &&
                    PreferenceStore::HasKey(base + "v"))
            << base;
        const SaveUserData::HSV c = profile.getCarColor(n);
        // The hue may be anything, but saturation starts at 0.4 and value at 0.8, which rules out
        // greys and dark tones. The white default has saturation 0 and would fail here.
        EXPECT_TRUE(c.h >= 0.0f && c.h <= 1.0f) << n;
        EXPECT_TRUE(c.s >= 0.4f && c.s <= 1.0f) << n;
        EXPECT_TRUE(c.v >= 0.8f && c.v <= 1.0f) << n;
        hues.push_back(c.h);
    }
    // Six trucks use indexes 0 to 5, so a key for index 6 would mean the loop ran one too far.
    EXPECT_FALSE(PreferenceStore::HasKey("carColor6h"));
    // One draw reused for all the trucks would make these two equal.
    EXPECT_NE(hues[0], hues[1]) << "every truck draws its own colour";
    // Checks the order as well as the count: each truck is handed over once, from index 0 upwards.
    EXPECT_EQ(handedToGarage, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(profile.h, profile.getCarColor(5).h) << "the working colour is the last one drawn";
}

TEST_F(SaveUserDataTest, ALaterRunKeepsTheFirstRunColours) {
    // The flag has to be stored before the scene loads, because start-up decides by it whether to
    // draw colours.
    PreferenceStore::SetInt("firstTime", 1);
    PreferenceStore::SetFloat("carColor2h", 0.5f);
    SaveUserData& profile = LoadProfileScene();
    EXPECT_EQ(profile.getCarColor(2).h, 0.5f);
    // The colour of truck 2 could also survive a partial redraw, so a truck without a stored
    // colour is checked too: its key must still be missing.
    EXPECT_FALSE(PreferenceStore::HasKey("carColor0h"));
}

TEST_F(SaveUserDataTest, AColourNeverWrittenReadsWhite) {
    SaveUserData& p = LoadProfileScene();
    using Getter = SaveUserData::HSV (SaveUserData::*)(int) const;
    // Pointers to members let one loop check the four getters, which share a signature.
    const std::pair<const char*, Getter> getters[] = {{"rim", &SaveUserData::getRimColor},
                                                      {"nos", &SaveUserData::getNosColor},
                                                      {"decal", &SaveUserData::getDecalColor},
                                                      {"car", &SaveUserData::getCarColor}};
    for (const auto& [kind, get] : getters) {
        // The first run has stored colours for cars 0 to 5, so the car getter needs an index
        // beyond them, here 17. The other kinds get no colour at start-up and can use 5. Only
        // "car" begins with a c.
        const SaveUserData::HSV c = (p.*get)(kind[0] == 'c' ? 17 : 5);
        EXPECT_EQ(c.h, 0.0f) << kind;
        EXPECT_EQ(c.s, 0.0f) << kind;
        EXPECT_EQ(c.v, 1.0f) << kind;
    }
    // The conversion to a colour goes through the same default: saturation 0 with value 1 is white
    // whatever the hue.
    EXPECT_EQ(p.getDecalColorInColor(3), eng::Color::white());
}

TEST_F(SaveUserDataTest, ColoursGoUnderPrefixIndexAndChannel) {
    SaveUserData& p = LoadProfileScene();
    // The channels get different values so that swapped ones show up, and rim 12 proves that a
    // two-digit index is appended whole.
    p.setCarColor(3, 0.1f, 0.2f, 0.3f);
    p.setRimColor(12, 0.4f, 0.5f, 0.6f);
    p.setNosColor(1, 0.7f, 0.8f, 0.9f);
    p.setDecalColor(2, 0.0f, 1.0f, 1.0f);
    const std::pair<const char*, float> stored[] = {
        {"carColor3h", 0.1f},  {"carColor3s", 0.2f},   {"carColor3v", 0.3f},   {"rimColor12h", 0.4f},
        {"rimColor12s", 0.5f}, {"rimColor12v", 0.6f},  {"nosColor1h", 0.7f},   {"nosColor1s", 0.8f},
        {"nosColor1v", 0.9f},  {"decalColor2h", 0.0f}, {"decalColor2s", 1.0f}, {"decalColor2v", 1.0f},
    };
    // Exact comparison works because the same float literals went in. The default of -1 differs
    // from every expected value, including the 0.0 of decalColor2h.
    for (const auto& [key, value] : stored) EXPECT_EQ(PreferenceStore::GetFloat(key, -1.0f), value) << key;
    EXPECT_EQ(p.getRimColor(12).s, 0.5f);
    EXPECT_EQ(p.getDecalColorInColor(2), eng::Color::red()) << "hue 0, full saturation and value is red";
    // A hue of 1/3 is 120 degrees, pure green, and value 0.5 halves it, giving (0, 0.5, 0). One
    // third has no exact float, hence the tolerances below.
    p.setDecalColor(4, 1.0f / 3.0f, 1.0f, 0.5f);
    const eng::Color green = p.getDecalColorInColor(4);
    EXPECT_NEAR(green.r, 0.0f, 1e-5f);
    EXPECT_NEAR(green.g, 0.5f, 1e-5f);
    EXPECT_NEAR(green.b, 0.0f, 1e-5f);
    EXPECT_EQ(green.a, 1.0f);
}

TEST_F(SaveUserDataTest, OwnershipAndSelectionUseEachKindsKeys) {
    SaveUserData& p = LoadProfileScene();
    using Set = void (SaveUserData::*)(int);
    using Check = int (SaveUserData::*)(int) const;
    using Get = int (SaveUserData::*)() const;
    // One kind of item: how to own it and ask about it, how to select it and read that back, and
    // the keys behind both. ownKey is a prefix that takes the item index; selectKey is complete as
    // it stands.
    struct Case {
        Set own;
        Check owned;
        const char* ownKey;
        Set select;
        Get selected;
        const char* selectKey;
    };
    const Case cases[] = {
        {&SaveUserData::setOwnCar, &SaveUserData::checkCarAvailability, "ownCar",
         &SaveUserData::setSelectedCar, &SaveUserData::getSelectedCar, "selectedCar"},
        {&SaveUserData::setOwnSteeringWheel, &SaveUserData::checkSteeringWheelAvailabilty, "ownSteeringWheel",
         &SaveUserData::setSelectedSteeringWheel, &SaveUserData::getSelectedSteeringWheel,
         "selectedSteeringWheel"},
        {&SaveUserData::setOwnTyreRim, &SaveUserData::checkTyreRimAvailabilty, "ownTyreRim",
         &SaveUserData::setSelectedRim, &SaveUserData::getSelectedRim, "selectedRim"},
        {&SaveUserData::setOwnCarPaint, &SaveUserData::checkCarPaintAvailabilty, "ownCarPaint",
         &SaveUserData::setSelectedCarPaint, &SaveUserData::getSelectedCarPaint, "selectedCarPaint"},
        {&SaveUserData::setOwnProb, &SaveUserData::checkProbAvailabilty, "ownProbs",
         &SaveUserData::setSelectedProb, &SaveUserData::getSelectedProb, "selectedProb"},
        {&SaveUserData::setOwnNos, &SaveUserData::checkNosAvailabilty, "ownNos",
         &SaveUserData::setSelectedNos, &SaveUserData::getSelectedNos, "selectedNos"},
        {&SaveUserData::setOwnEndParticle, &SaveUserData::checkEndParticleAvailabilty, "ownEndParticle",
         &SaveUserData::setSelectedEndParticle, &SaveUserData::getSelectedEndParticle, "selectedEndParticle"},
        {&SaveUserData::setOwnDecal, &SaveUserData::checkDecalAvailabilty, "ownDecal",
         &SaveUserData::setSelectedDecal, &SaveUserData::getSelectedDecal, "selectedDecal"},
    };
    for (const Case& c : cases) {
        // Item 12 is not among those granted by the first run, so it has to start as not owned.
        EXPECT_EQ((p.*c.owned)(12), 0) << c.ownKey;
        (p.*c.own)(12);
        EXPECT_EQ(PreferenceStore::GetInt(std::string(c.ownKey) + "12"), 1) << c.ownKey;
        EXPECT_EQ((p.*c.owned)(12), 1) << c.ownKey;
        // "1" is the beginning of "12", so this also catches an index cut to its first digit.
        EXPECT_EQ((p.*c.owned)(1), 0) << c.ownKey << ": only item 12 was written";
        (p.*c.select)(4);
        // Item 4 was never marked as owned, yet the choice is stored: the setter does not check
        // ownership.
        EXPECT_EQ(PreferenceStore::GetInt(c.selectKey), 4) << c.selectKey;
        EXPECT_EQ((p.*c.selected)(), 4) << c.selectKey;
    }
}

TEST_F(SaveUserDataTest, ClaimFlagsAndSmallSettingsUseTheirKeys) {
    SaveUserData& p = LoadProfileScene();
    p.setFreeButtonUpdate(3, 2);
    p.setFreeClaimable(4, 1);
    p.setFreeClaimed(5, 1);
    p.setFreeAdClaimable(6, 2);
    p.setFreeAdClaimed(7, 1);
    p.setRoyalRewardedAd(9);
    p.setShowRewardedVideoAd(1);
    p.setControlsSetting(2);
    // The semicolon in freeButtonUpdate;3 is part of the key; the other indexed keys join prefix
    // and number directly. Changing any of these strings would lose the values players have
    // already stored.
    const std::pair<const char*, int> stored[] = {
        {"freeButtonUpdate;3", 2}, {"freeClaimable4", 1},         {"freeClaimed5", 1},
        {"freeAdClaimable6", 2},   {"freeAdClaimed7", 1},         {"royalFreeAdButtonId", 9},
        {"rewarded", 1},           {"playerSteeringSteering", 2},
    };
    for (const auto& [key, value] : stored) EXPECT_EQ(PreferenceStore::GetInt(key), value) << key;
    EXPECT_EQ(p.getFreeButtUpdate(3), 2);
    EXPECT_EQ(p.getFreeClaimable(4), 1);
    EXPECT_EQ(p.getFreeClaimed(5), 1);
    EXPECT_EQ(p.getFreeAdClaimable(6), 2);
    EXPECT_EQ(p.getFreeAdClaimed(7), 1);
    // Index 5 was set only as claimed, so a getter that read the claimed key by mistake would
    // return 1 here.
    EXPECT_EQ(p.getFreeClaimable(5), 0);
    EXPECT_EQ(p.getRoyalRewardedAd(), 9);
    EXPECT_EQ(p.getShowRewardedVideoAd(), 1);
    EXPECT_EQ(p.getControlsSetting(), 2);
}

TEST_F(SaveUserDataTest, ThePaintNameIsItsOwnKeyAndReadsBackOnlySafeCharacters) {
    SaveUserData& p = LoadProfileScene();
    EXPECT_EQ(p.getCarDecalName(2), "");
    // The setter takes only an index and stores the key's own name as the value, so a non-empty
    // result shows that the index was set.
    p.setCarDecalName(2);
    EXPECT_EQ(PreferenceStore::GetString("playerPaintName2"), "playerPaintName2");
    EXPECT_EQ(p.getCarDecalName(2), "playerPaintName2");
    // Written straight to the store, since the setter cannot produce such text. The dots, slashes
    // and the space are dropped on reading and the letters are joined, which leaves "etcpasswd".
    PreferenceStore::SetString("playerPaintName3", "../../etc/pass wd");
    EXPECT_EQ(p.getCarDecalName(3), "etcpasswd");
}

TEST_F(SaveUserDataTest, TheSecondCoinCounterHasNoFloorButSaturates) {
    SaveUserData& p = LoadProfileScene();
    p.addCoins(150);
    EXPECT_EQ(p.getCoins(), 150);
    EXPECT_EQ(p.a, 150);
    // 150 - 400 gives -250, which is kept as it is and not raised to 0.
    p.subCoins(400);
    EXPECT_EQ(p.getCoins(), -250);
    EXPECT_EQ(p.b, -250);
    // The first addition still fits: -250 + 2147483647 = 2147483397. The second would overflow an
    // int32 and has to stop at the maximum.
    p.addCoins(std::numeric_limits<int32_t>::max());
    p.addCoins(std::numeric_limits<int32_t>::max());
    EXPECT_EQ(p.getCoins(), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(PreferenceStore::GetInt("Currency", -1), -1) << "the menu balance is a separate counter";
}

TEST_F(SaveUserDataTest, AffordabilityComparesWithTheBalanceInMemory) {
    SaveUserData& p = LoadProfileScene();
    struct Case {
        int32_t balance, price;
        bool want;
    };
    // The comparison includes equality, so 500 buys something for 500. A balance of -10 cannot
    // even take an item priced 0.
    const Case cases[] = {{500, 500, true}, {499, 500, false}, {0, 0, true}, {-10, 0, false}};
    for (const Case& c : cases) {
        // Only the static member is set and no preference is written, so the result can come from
        // memory alone.
        game::PlayerData::currency = c.balance;
        EXPECT_EQ(p.checkBuyStatus(c.price), c.want) << c.balance << " for " << c.price;
    }
}

}  // namespace
