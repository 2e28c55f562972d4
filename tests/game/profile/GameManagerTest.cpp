/*
 * Checks which values GameManager keeps in the preference store, which only in memory, and how it
 * moves to the gameplay scene. Each test loads a scene holding one manager, runs a frame, and then
 * compares the getters with the raw keys, so both the stored names and the arithmetic are pinned.
 * The store is fresh for each test, which makes the first-run defaults visible.
 */
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/profile/GameManager.h"
#include "tests/game/profile/ProfileTest.h"

using eng::PreferenceStore;
using game::GameManager;

namespace {

class GameManagerTest : public profiletest::ProfileTest {
protected:
    GameManager& LoadManagerScene() {
        GameManager* manager = nullptr;
        LoadScene(
            [&](eng::Scene&) {
                manager = eng::GameObject::Create("GameManager")->AddComponent<GameManager>();
            },
            "Start Up");
        RunFrames(1);
        return *manager;
    }
};

TEST_F(GameManagerTest, BeforeItsFirstFrameItOwnsTruckZeroAndLevelZero) {
    GameManager& gm = LoadManagerScene();
    // Keys are checked letter by letter as they are stored, because saved progress is found only
    // under this exact spelling.
    EXPECT_EQ(PreferenceStore::GetInt("ownenCar0"), 1);
    EXPECT_EQ(PreferenceStore::GetInt("ownLevel0"), 1);
    EXPECT_EQ(gm.getOwnCar(0), 1);
    EXPECT_EQ(gm.getOwnCar(1), 0);
    EXPECT_EQ(gm.getOwnLevelScroll(), 1);
    EXPECT_EQ(gm.getCurrentScene(), "Start Up");
    EXPECT_EQ(gm.currentScene(), "Start Up");
}

TEST_F(GameManagerTest, TheLevelScrollIsTheFirstLockedLevel) {
    GameManager& gm = LoadManagerScene();
    struct Case {
        int unlockedUpTo;  // levels 0..unlockedUpTo-1 open
        int gap;           // a level left locked, or -1
        int want;
    };
    const Case cases[] = {
        {5, -1, 5},                      // levels 0 to 4 open, 5 not
        {100, -1, 100},                  // all 100 open
        {100, 37, 37},                   // a hole wins over what lies after it
        {100, 0, 0},    {120, -1, 100},  // levels past 99 are not looked at
    };
    for (const Case& c : cases) {
        // Clears all 120 possible keys, as a case with 120 open levels would otherwise leak into
        // the next one.
        for (int n = 0; n < 120; ++n) PreferenceStore::DeleteKey("ownLevel" + std::to_string(n));
        for (int n = 0; n < c.unlockedUpTo; ++n) gm.setOwnLevel(n, 1);
        // The gap is a stored 0, not a missing key, so both forms of locked are covered by the
        // table.
        if (c.gap >= 0) gm.setOwnLevel(c.gap, 0);
        EXPECT_EQ(gm.getOwnLevelScroll(), c.want) << c.unlockedUpTo << " open, gap " << c.gap;
    }
    for (int n = 0; n < 120; ++n) PreferenceStore::DeleteKey("ownLevel" + std::to_string(n));
    gm.unlockAllLevels();
    EXPECT_EQ(gm.getOwnLevelScroll(), 100);
    EXPECT_EQ(gm.getOwnLevel(99), 1);
    // Unlocking stops at level 99, the last one the scroll looks at.
    EXPECT_FALSE(PreferenceStore::HasKey("ownLevel100"));
}

TEST_F(GameManagerTest, CashStarsAndSelectionUseTheirOwnKeys) {
    GameManager& gm = LoadManagerScene();
    gm.setCash(300);
    // setCash adds to the balance instead of replacing it: 300 and then 200 give 500.
    gm.setCash(200);
    EXPECT_EQ(PreferenceStore::GetInt("playerCash"), 500);
    // Having exactly the price is enough; one more than the balance is refused.
    EXPECT_TRUE(gm.canBuyCar(500));
    EXPECT_FALSE(gm.canBuyCar(501));
    // 500 plus the largest int would overflow, so the sum is held at the maximum.
    gm.setCash(std::numeric_limits<int>::max());
    EXPECT_EQ(gm.getCash(), std::numeric_limits<int>::max()) << "cash saturates";

    gm.setStars(4, 3);
    EXPECT_EQ(PreferenceStore::GetInt("star4"), 3);
    EXPECT_EQ(gm.getLevelStar(4), 3);
    gm.selectCar(2);
    gm.carOwn(2);
    EXPECT_EQ(PreferenceStore::GetInt("slectedCar"), 2);
    EXPECT_EQ(gm.getSelectedCar(), 2);
    EXPECT_EQ(PreferenceStore::GetInt("ownenCar2"), 1);

    gm.setCurrentCar(3);
    gm.setSceneId(2);
    EXPECT_EQ(gm.getCurrentCar(), 3);
    EXPECT_EQ(gm.getSceneId(), 2);
    // The current car lives in memory only, unlike the selected car above.
    EXPECT_FALSE(PreferenceStore::HasKey("currentCar"));
}

TEST_F(GameManagerTest, SetLevelLoadsTheGameplaySceneHalfASecondOfRealTimeLater) {
    eng::SceneManager::Register("GamePlay1", [](eng::Scene&) { eng::GameObject::Create("Track"); });
    GameManager& gm = LoadManagerScene();
    eng::Time::SetTimeScale(0.0f);  // a paused game still gets there: the wait is in real time
    gm.setLevel(7);
    EXPECT_EQ(gm.getLevel(), 7);
    // 0.46 and then 0.54 real seconds bracket the half-second wait.
    RunSeconds(0.46);
    EXPECT_EQ(eng::SceneManager::GetActiveScene().name(), "Start Up");
    RunSeconds(0.08);
    EXPECT_EQ(eng::SceneManager::GetActiveScene().name(), "GamePlay1");
    // The reference gm is still usable only because the manager survived the load, so this must
    // hold before gm is read again.
    ASSERT_EQ(GameManager::instance, &gm) << "the manager came along";
    EXPECT_EQ(gm.getLevel(), 7);
    eng::Time::SetTimeScale(1.0f);
}

}  // namespace
