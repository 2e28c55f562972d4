/*
 * Checks how an XP award is stored and how the result panel then plays it out. The two run at
 * different speeds: savePlayerExp settles level, XP and total at once, while the bars and labels
 * catch up over simulated time. Tests therefore read the stored state straight after Award and
 * follow the widgets by running frames. LoadXpScene has to come before any award, since it creates
 * both the manager and the panel. XP beyond what a level needs carries into the next one, which
 * gives the animation a second move.
 */
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/profile/ExpGoldManager.h"
#include "game/profile/GameManager.h"
#include "tests/game/profile/ProfileTest.h"

using eng::PreferenceStore;
using game::ExpGoldManager;

namespace {

// The derby result screen's XP panel, built as its template lays it out.
struct XpPanelWidgets {
    // These pointers own nothing; LoadXpScene points them at new objects each time it builds a
    // scene.
    eng::GameObject* root = nullptr;
    eng::Canvas* canvas = nullptr;
    eng::Slider* back = nullptr;
    eng::Slider* fill = nullptr;
    eng::Text* curLevel = nullptr;
    eng::Text* nextLevel = nullptr;
    eng::Text* total = nullptr;
    eng::Text* toEarn = nullptr;
};

class ExpGoldManagerTest : public profiletest::ProfileTest {
protected:
    // Builds the manager and the whole panel inside the scene's build callback. A second call
    // overwrites xp and the widget pointers, so a test that still needs the earlier manager must
    // keep its own copy.
    void LoadXpScene() {
        LoadScene(
            [&](eng::Scene&) {
                xp = eng::GameObject::Create("ExpGoldManager")->AddComponent<ExpGoldManager>();
                p.root = eng::GameObject::Create("XpPanel");
                p.canvas = p.root->AddComponent<eng::Canvas>();
                // Starts hidden, so a test that later finds the canvas enabled knows the animation
                // did it.
                p.canvas->SetEnabled(false);
                auto child = [&](const char* name, eng::GameObject* parent) {
                    return eng::GameObject::Create(name, &parent->transform());
                };
                eng::GameObject* back = child("BackSlider", p.root);
                p.back = back->AddComponent<eng::Slider>();
                p.fill = child("FillSlider", back)->AddComponent<eng::Slider>();
                p.curLevel = child("CurrentPlayerLevel", child("CurrentLevelImage", p.root))
                                 ->AddComponent<eng::Text>();
                p.nextLevel =
                    child("NextPlayerLevel", child("NextLevelImage", p.root))->AddComponent<eng::Text>();
                p.total = child("TotalExperianceText", p.root)->AddComponent<eng::Text>();
                p.toEarn = child("ShowExpToEarn", p.root)->AddComponent<eng::Text>();
            },
            "Durby Mode0");
        RunFrames(1);
    }
    // Wraps the long call: the panel's widgets go in, and the parameters these tests have no
    // widget for are null. With the default delay the animation starts without a wait.
    void Award(int giveExp, float delay = 0.0f) {
        xp->savePlayerExp(p.fill, p.back, p.curLevel, p.total, p.toEarn, giveExp, p.canvas, delay, nullptr,
                          nullptr, nullptr, nullptr, p.nextLevel, p.root, nullptr);
    }
    // Writes the stored level and XP directly, without going through the manager, so a test can
    // begin from any state, even one with more XP than its level holds.
    void SetProfile(int level, int exp) {
        PreferenceStore::SetInt("playerCurLevel", level);
        PreferenceStore::SetInt("curExp", exp);
    }

    ExpGoldManager* xp = nullptr;
    XpPanelWidgets p;
};

TEST_F(ExpGoldManagerTest, TheLevelTableNeedsAHundredMorePerLevelAndGoesOnPastIt) {
    LoadXpScene();
    ASSERT_EQ(xp->curPlayerLevelExp.size(), 50u);
    struct Case {
        int level, want;
    };
    // The requirement is 100 times the level plus one. Level 49 is the last of the 50 table
    // entries with 5,000, and level 50 continues the same rule with 5,100. A negative level counts
    // as level 0.
    const Case cases[] = {{0, 100}, {1, 200}, {49, 5000}, {50, 5100}, {75, 7600}, {-3, 100}};
    for (const Case& c : cases) {
        EXPECT_EQ(xp->levelRequirement(c.level), c.want) << c.level;
        PreferenceStore::SetInt("playerCurLevel", c.level);
        EXPECT_EQ(xp->getPlayerCurrentLevelExp(), c.want) << c.level;
    }
    // The plain formula would overflow an int here, so the result is held at the largest int.
    EXPECT_EQ(xp->levelRequirement(std::numeric_limits<int>::max()), std::numeric_limits<int>::max());
}

TEST_F(ExpGoldManagerTest, AnAwardIsStoredAtOnceAndOpensTheFreeTierOfACompletedLevel) {
    struct Case {
        int level, exp, give;
        int wantLevel, wantExp;
        const char* opened;  // the royal-pass key set to 1, or null
    };
    // Level 1 needs 200, so 180 + 30 = 210 completes it and carries 10 into level 2. In the row
    // with 250 stored at level 0, the 250 is first cut to 100, then 100 + 30 - 100 leaves 30.
    const Case cases[] = {
        {0, 0, 100, 1, 0, "freeClaimable0"},      // fresh profile, derby won
        {1, 180, 30, 2, 10, "freeAdClaimable1"},  // derby lost, carried into level 2
        {3, 0, 200, 3, 200, nullptr},             // rewarded ad, level not complete
        {2, 299, 0, 2, 299, nullptr},
        {0, 250, 30, 1, 30, "freeClaimable0"},        // stored XP past the bar counts only up to it
        {49, 4990, 30, 50, 20, "freeAdClaimable49"},  // the table's last level
        {50, 0, 200, 50, 200, nullptr},               // past the table: needs 5100
        {60, 6090, 100, 61, 90, "freeClaimable60"},
    };
    LoadXpScene();
    for (const Case& c : cases) {
        // All cases share one manager and one store, so the keys a completed level sets must be
        // cleared before the next case.
        PreferenceStore::DeleteAll();
        SetProfile(c.level, c.exp);
        xp->totalEarnExp = 1000;
        Award(c.give);
        const std::string label =
            std::to_string(c.level) + "/" + std::to_string(c.exp) + " +" + std::to_string(c.give);
        EXPECT_EQ(xp->getPlayerCurrentLevel(), c.wantLevel) << label;
        EXPECT_EQ(xp->getCurrentPlayerExp(), c.wantExp) << label;
        EXPECT_EQ(xp->getTotalEarnExp(), 1000 + c.give) << label;
        EXPECT_EQ(p.total->text(), std::to_string(1000 + c.give)) << label;
        const bool completed = c.opened != nullptr;
        // The tier keys carry the number of the level just completed, not the new one: finishing
        // level 0 opens tier 0.
        const std::string tier = std::to_string(c.level);
        EXPECT_EQ(PreferenceStore::GetInt("RoyalPassUnlockItem"), completed ? 1 : 0) << label;
        EXPECT_EQ(PreferenceStore::GetInt("freeButtonUpdate;" + tier), completed ? 1 : 0) << label;
        // Which of the two keys opens varies by level, so their sum is checked: 1 means just one
        // is set, and 0 means neither.
        EXPECT_EQ(PreferenceStore::GetInt("freeClaimable" + tier) +
                      PreferenceStore::GetInt("freeAdClaimable" + tier),
                  completed ? 1 : 0)
            << label << ": exactly one free tier opens";
        if (completed) {
            EXPECT_EQ(PreferenceStore::GetInt(c.opened), 1) << label;
        }
        // The level from before the award is kept, because the animation has to start there even
        // though the store has already moved on.
        EXPECT_EQ(xp->tempPlayerLevel, c.level) << label;
        EXPECT_EQ(xp->remainingExp, completed ? c.wantExp : 0) << label;
    }
}

TEST_F(ExpGoldManagerTest, TheBarsMoveFromBeforeTheAwardToAfterItThroughALevelUp) {
    SetProfile(1, 180);
    LoadXpScene();
    Award(30);  // 210 of 200: level 2 with 10 carried over
    // Even before the first frame, the fill bar is set to the old state: 180 of the 200 that level
    // 1 needs.
    EXPECT_EQ(p.fill->maxValue, 200.0f);
    EXPECT_EQ(p.fill->value(), 180.0f);
    RunFrames(1);
    EXPECT_TRUE(p.canvas->enabled());
    EXPECT_EQ(p.curLevel->text(), "1");
    EXPECT_EQ(p.nextLevel->text(), "2");
    EXPECT_EQ(p.toEarn->text(), "180/200");
    EXPECT_EQ(p.back->value(), 200.0f) << "the back bar jumps to the target, held at its maximum";
    EXPECT_EQ(xp->sliderValue, 180);

    // Half way from 180 to 210 is 195. The move aims at 210 although the bar itself can show no
    // more than 200.
    RunSeconds(1.25);  // half way along a linear move towards 210
    EXPECT_NEAR(p.fill->value(), 195.0f, 1.0f);
    // Together with the 1.25 s before, this makes 2.6 s, just over the 2.5 s that the half-way
    // point implies for one move.
    RunSeconds(1.35);  // the move ended at the maximum: the level-up
    EXPECT_EQ(xp->curPlayerLevel, 2);
    EXPECT_EQ(p.curLevel->text(), "2");
    EXPECT_EQ(p.nextLevel->text(), "3");
    EXPECT_EQ(p.fill->maxValue, 300.0f);
    EXPECT_EQ(p.back->maxValue, 300.0f);
    EXPECT_EQ(p.back->value(), 10.0f) << "the carried XP shows on the back bar at once";
    // The panel hides at the level-up while the carried XP is still moving, so a hidden canvas
    // does not mean the animation is over; animating() tells that.
    EXPECT_FALSE(p.canvas->enabled());
    EXPECT_TRUE(xp->animating());

    RunSeconds(2.6);  // the carried XP's move
    EXPECT_EQ(p.fill->value(), 10.0f);
    EXPECT_EQ(p.toEarn->text(), "10/300");
    EXPECT_FALSE(xp->animating());
    EXPECT_FALSE(p.canvas->enabled());
}

TEST_F(ExpGoldManagerTest, AnAwardThatCompletesNothingMovesTheBarAndHidesThePanel) {
    SetProfile(3, 0);
    LoadXpScene();
    Award(200, 1.0f);
    // 0.9 s is still inside the 1 s delay, and the next 0.2 s carries the time just past it.
    RunSeconds(0.9);
    EXPECT_FALSE(p.canvas->enabled()) << "the start delay is waited first";
    RunSeconds(0.2);
    EXPECT_TRUE(p.canvas->enabled());
    EXPECT_EQ(p.toEarn->text(), "0/400");
    RunSeconds(2.6);
    EXPECT_EQ(p.fill->value(), 200.0f);
    EXPECT_EQ(p.toEarn->text(), "200/400");
    EXPECT_EQ(p.curLevel->text(), "3");
    EXPECT_FALSE(p.canvas->enabled());
    EXPECT_FALSE(xp->animating());
}

TEST_F(ExpGoldManagerTest, TwoAwardsInOneVisitTheSecondStartsFromWhatTheFirstStored) {
    SetProfile(0, 50);
    LoadXpScene();
    Award(30);
    // Stops the first animation part way, so the second award arrives while the bar is still
    // moving.
    RunSeconds(0.5);
    Award(30);  // 80 + 30 of 100: level 1 with 10
    // The second animation starts from the stored 80 and not from wherever the bar had got to.
    EXPECT_EQ(xp->tempSliderValue, 80);
    EXPECT_EQ(xp->getPlayerCurrentLevel(), 1);
    EXPECT_EQ(xp->getCurrentPlayerExp(), 10);
    RunFrames(1);
    EXPECT_EQ(p.toEarn->text(), "80/100");
    // Long enough for both moves of the second award, up to the level-up and then the carried 10.
    RunSeconds(8.0);
    EXPECT_EQ(p.curLevel->text(), "1");
    EXPECT_EQ(p.fill->value(), 10.0f);
    EXPECT_EQ(p.toEarn->text(), "10/200");
    EXPECT_FALSE(xp->animating());
}

TEST_F(ExpGoldManagerTest, TheShownLevelFollowsTheAwardEvenAfterAnAnimationWasCutShort) {
    SetProfile(5, 550);
    LoadXpScene();
    xp->curPlayerLevel = 0;  // stale: an earlier animation never finished
    Award(100);
    RunSeconds(3.0);
    // 550 + 100 = 650 passes the 600 that level 5 needs, so the shown level must become 6, not one
    // more than the stale 0.
    EXPECT_EQ(xp->curPlayerLevel, 6);
    EXPECT_EQ(p.curLevel->text(), "6");
    EXPECT_EQ(p.nextLevel->text(), "7");
}

TEST_F(ExpGoldManagerTest, LeavingTheScreenMidAnimationLosesNothingAndTouchesNothing) {
    SetProfile(0, 90);
    LoadXpScene();
    Award(100);
    RunSeconds(1.0);
    // Takes the canvas, sliders and texts away in the middle of a move, so the animation has to
    // notice that its widgets are gone and end.
    eng::Object::Destroy(p.root);
    RunSeconds(5.0);
    EXPECT_FALSE(xp->animating());
    EXPECT_EQ(xp->getPlayerCurrentLevel(), 1);
    // 90 + 100 = 190 against the 100 needed leaves level 1 with 90, already stored before the
    // panel went away.
    EXPECT_EQ(xp->getCurrentPlayerExp(), 90);

    // A fresh panel afterwards shows the stored state; the scene's second manager gives way.
    ExpGoldManager* first = xp;
    LoadXpScene();
    ASSERT_EQ(ExpGoldManager::instance, first) << "the first manager kept serving";
    // The old manager works with the new scene's widgets, as they are handed in with each call.
    first->setMultiExp(p.fill, p.back, p.curLevel, p.total, p.toEarn, p.nextLevel);
    EXPECT_EQ(p.toEarn->text(), "90/200");
}

TEST_F(ExpGoldManagerTest, ThePanelShowsTheStoredState) {
    SetProfile(2, 150);
    PreferenceStore::SetInt("totalEarnedExp", 900);
    LoadXpScene();
    xp->setMultiExp(p.fill, p.back, p.curLevel, p.total, p.toEarn, p.nextLevel);
    EXPECT_EQ(p.fill->minValue, 0.0f);
    EXPECT_EQ(p.fill->maxValue, 300.0f);
    EXPECT_EQ(p.back->maxValue, 300.0f);
    EXPECT_EQ(p.fill->value(), 150.0f);
    EXPECT_EQ(p.curLevel->text(), "2");
    EXPECT_EQ(p.nextLevel->text(), "3");
    EXPECT_EQ(p.total->text(), "900");
    EXPECT_EQ(p.toEarn->text(), "150/300");

    // Only the store changes here, so the second call must read it again. 450 is shown as 300, the
    // most level 2 holds.
    PreferenceStore::SetInt("curExp", 450);  // more than the level holds: the bar clamps
    xp->setMultiExp(p.fill, p.back, p.curLevel, p.total, p.toEarn, p.nextLevel);
    EXPECT_EQ(p.toEarn->text(), "300/300");
    xp->setMultiExp(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);  // nothing to show on
}

TEST_F(ExpGoldManagerTest, SmallSettersAndTheSharedCash) {
    LoadXpScene();
    xp->setCurrentPlayerExp(40);
    xp->setTotalEarnExp(700);
    xp->increasePlayerCurrentLevel();
    xp->increasePlayerCurrentLevel();
    EXPECT_EQ(xp->getCurrentPlayerExp(), 40);
    EXPECT_EQ(xp->getTotalEarnExp(), 700);
    EXPECT_EQ(xp->getPlayerCurrentLevel(), 2);
    xp->setCash(250);
    // setCash adds to the balance instead of replacing it: two calls with 250 make 500.
    xp->setCash(250);
    EXPECT_EQ(PreferenceStore::GetInt("playerCash"), 500);
    EXPECT_EQ(xp->getCash(), 500);

    // Created just before the negative award, so the one warning counted comes from that call,
    // which must also leave the stored XP at 40.
    eng::LogCapture log;
    Award(-30);
    EXPECT_EQ(log.countOf(eng::LogLevel::Warning), 1);
    EXPECT_EQ(xp->getCurrentPlayerExp(), 40);
}

}  // namespace
