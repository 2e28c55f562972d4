/*
 * Checks the clock of a timed match: its text, its countdown and the win and loose flags it sets
 * at the end. ClockText is tried directly on a table of values. The other tests call Build, which
 * loads a scene with a clock, a counter text and a tagged player, and then let time run.
 * TestHealth supplies the standing from which the verdict is drawn.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "game/race/RaceLinks.h"
#include "game/race/gameTimer.h"
#include "tests/support/EngineTest.h"

namespace {

using game::gameTimer;

// The derby's standing of the player, as the test sets it.
class TestHealth : public eng::Component, public game::RaceLinks::DerbyHealth {
public:
    int standing = 0;
    int pos() const override { return standing; }
};

TEST(GameTimerClockText, WholeMinutesAndSecondsNeverSixty) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Parts of a second are dropped, not rounded: 149.99 gives 02:29 and 59.5 gives 00:59.
    // Anything below zero shows as 00:00.
    for (const Case& c :
         {Case{150.0f, "02:30"}, Case{149.99f, "02:29"}, Case{59.5f, "00:59"}, Case{60.0f, "01:00"},
          Case{0.4f, "00:00"}, Case{0.0f, "00:00"}, Case{-3.0f, "00:00"}, Case{3599.0f, "59:59"}})
        EXPECT_EQ(gameTimer::ClockText(c.seconds), c.text) << c.seconds;
}

class GameTimerTest : public test::EngineTest {
protected:
    ~GameTimerTest() override { EXPECT_EQ(gameTimer::instance, nullptr) << "cleared with its scene"; }
    void TearDown() override {
        // An empty scene replaces the match and destroys the clock, so the destructor can check
        // that the instance pointer was cleared.
        LoadScene([](eng::Scene&) {});
    }

    // A match of `seconds` with a counter text and a "Player" object, with or without its health.
    void Build(float seconds, bool withHealth, int standing = 0) {
        LoadScene([&](eng::Scene&) {
            GameObject* canvas = eng::UIFactory::CreateCanvas("Clock", 10);
            clock = GameObject::Create("gameTimer")->AddComponent<gameTimer>();
            // The time and the text are set while the scene is still being built, so both are in
            // place for the clock's first frame.
            clock->currentTime = seconds;
            clock->counterText =
                eng::UIFactory::CreateText("Counter", &canvas->transform(), "", 56, eng::Color::white());
            player = GameObject::Create("Truck");
            player->SetTag("Player");
            if (withHealth) player->AddComponent<TestHealth>()->standing = standing;
        });
    }
    using GameObject = eng::GameObject;
    // Both point into the scene of the latest Build and are stale after the next load.
    gameTimer* clock = nullptr;
    GameObject* player = nullptr;
};

TEST_F(GameTimerTest, ShowsTheFullMatchAtTheStartAndCountsDown) {
    Build(150.0f, true);
    EXPECT_EQ(gameTimer::instance, clock);
    EXPECT_EQ(clock->counterText->text(), "02:30");
    // 150 minus 1.5 leaves 148.5 s, which is shown without its half second as 02:28.
    RunSeconds(1.5);
    EXPECT_EQ(clock->counterText->text(), "02:28");
    EXPECT_FALSE(clock->End);
}

TEST_F(GameTimerTest, VerdictAtTheEndFollowsThePlayersStanding) {
    struct Case {
        int standing;
        bool win, loose;
    };
    // 0: still in the match; 1, 2: the last ones left; 3: neither; 4 and below the rest: lost.
    for (const Case& c : {Case{0, true, false}, Case{1, true, false}, Case{2, true, false},
                          Case{3, false, false}, Case{4, false, true}, Case{7, false, true}}) {
        // Each case gets a new scene, so no flag carries over. The 3.2 s reach past the match and
        // past the two seconds it takes to find the health.
        Build(3.0f, true, c.standing);
        RunSeconds(3.2);
        EXPECT_TRUE(clock->End) << c.standing;
        EXPECT_EQ(clock->counterText->text(), "00:00") << c.standing;
        EXPECT_EQ(clock->win, c.win) << c.standing;
        EXPECT_EQ(clock->loose, c.loose) << c.standing;
    }
}

TEST_F(GameTimerTest, NoVerdictUntilThePlayersHealthIsKnown) {
    Build(1.0f, false);
    RunSeconds(3.0);
    EXPECT_TRUE(clock->End);
    EXPECT_FALSE(clock->win);
    EXPECT_FALSE(clock->loose);
    // Added only after the clock has run out: the search for the health goes on, and standing 5
    // then counts as lost.
    player->AddComponent<TestHealth>()->standing = 5;
    RunSeconds(1.0);
    EXPECT_TRUE(clock->loose);
    EXPECT_FALSE(clock->win);
}

TEST_F(GameTimerTest, FlagsAreSetAgainEveryFrameAfterTheEnd) {
    Build(1.0f, true, 0);
    RunSeconds(2.5);  // the health is found after 2 s
    ASSERT_TRUE(clock->win);
    clock->win = false;  // the derby acts on the flag and clears it
    RunFrames(1);
    // One frame is enough to raise the flag again, so clearing it does not get rid of it for good.
    EXPECT_TRUE(clock->win);
}

}  // namespace
