/*
 * Checks the messages the race HUD shows for a limited time, and the log lines it writes beside
 * them. A race message is held, fades out and then makes room for the waiting ones, which are
 * taken from the back of ui->raceInfos. The timing tests add up short runs from the moment of the
 * call, so each check depends on the seconds that ran before it. The later tests cover the
 * countdown, the drift status and what stays visible of the race panel once the race is over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/hud/HudFixture.h"

namespace hudtest {
namespace {

// Keeps the info text at hand for the tests that follow a message over time. The pointer is taken
// only after LoadHud() has filled ui.
class RaceInfoQueue : public HudFixture {
protected:
    void SetUp() override {
        LoadHud();
        RunFrames(2);
        text = ui->racingUI.raceInfo.get();
    }
    // Each message the info text shows, in order, watched frame by frame.
    std::vector<std::string> WatchFor(double seconds) {
        std::vector<std::string> seen;
        for (int i = 0; i < static_cast<int>(seconds / 0.02); ++i) {
            RunFrames(1);
            // Only changes are recorded: blank frames between messages are skipped, and a text
            // equal to the last one seen is not added again. Two identical messages in a row would
            // therefore count as one.
            if (!text->text().empty() && (seen.empty() || seen.back() != text->text()))
                seen.push_back(text->text());
        }
        return seen;
    }
    eng::Text* text = nullptr;
};

TEST_F(RaceInfoQueue, ShowsInItsColourAtFullAlphaThenFadesOut) {
    // The colour is passed with alpha 0.3 but must appear with alpha 1, because the fade uses
    // alpha itself and starts from full.
    ui->RaceInfo("Final Lap!", 1.0f, eng::Color(1, 0, 0, 0.3f));
    EXPECT_EQ(text->text(), "Final Lap!");
    EXPECT_EQ(text->color(), eng::Color(1, 0, 0, 1));
    RunSeconds(0.9);
    EXPECT_EQ(text->text(), "Final Lap!");
    EXPECT_FLOAT_EQ(text->color().a, 1.0f);
    RunSeconds(0.35);  // some 0.3 s into the fade
    EXPECT_EQ(text->text(), "Final Lap!");
    // The bounds are wide on purpose: 1.25 s after the call, about 0.25 s of fade at 2 a second
    // leaves alpha near 0.5.
    EXPECT_GT(text->color().a, 0.2f);
    EXPECT_LT(text->color().a, 0.8f);
    RunSeconds(0.4);  // alpha falls 2 a second: gone by 0.5 s
    EXPECT_EQ(text->text(), "");
}

// Messages that arrive while one shows wait; the newest goes first, each 2 s in white.
TEST_F(RaceInfoQueue, WaitingMessagesShowLastInFirstOutInWhite) {
    ui->RaceInfo("first", 1.0f, eng::Color(1, 0, 0, 1));
    ui->RaceInfo("second", 5.0f, eng::Color(0, 0, 1, 1));
    ui->RaceInfo("third", 5.0f, eng::Color(0, 0, 1, 1));
    // The message on screen is not part of the list, and waiting ones are appended in order of
    // arrival.
    EXPECT_EQ(ui->raceInfos, (std::vector<std::string>{"second", "third"}));
    RunSeconds(1.6);  // first shown 1 s, faded in 0.5 s
    EXPECT_EQ(text->text(), "third");
    EXPECT_EQ(text->color(), eng::Color::white());
    // Now 3.5 s after the first call. "third" came up at about 1.5 s, so its two seconds are just
    // ending and the text is still there for the fade.
    RunSeconds(1.9);
    EXPECT_EQ(text->text(), "third");
    // At 4.2 s "third" has faded, at about 4.0 s, and "second" has taken over. Had the 5 s passed
    // with the call been kept, "third" would still be showing.
    RunSeconds(0.7);
    EXPECT_EQ(text->text(), "second");
    EXPECT_EQ(text->color(), eng::Color::white());
    // At 6.9 s "second" is past its end at about 6.5 s, and nothing is left to follow it.
    RunSeconds(2.7);
    EXPECT_EQ(text->text(), "");
    EXPECT_TRUE(ui->raceInfos.empty());
}

// A burst keeps the latest eight waiting; the oldest waiting ones are dropped.
TEST_F(RaceInfoQueue, BurstKeepsTheLatestEight) {
    ui->RaceInfo("showing", 0.5f, eng::Color::white());
    // Eleven messages arrive behind the one showing, so m1, m2 and m3 are dropped and m4 becomes
    // the oldest left.
    for (int i = 1; i <= 11; ++i) ui->RaceInfo("m" + std::to_string(i), 1.0f, eng::Color::white());
    EXPECT_EQ(ui->raceInfos.size(), 8u);
    EXPECT_EQ(ui->raceInfos.front(), "m4");
    // Adds up 0.5 s shown and 0.5 s of fade for the first message, 2.5 s for each of the eight
    // waiting, and 1 s to spare: 22 s in all.
    const std::vector<std::string> seen = WatchFor(0.5 + 0.5 + 8 * 2.5 + 1.0);
    EXPECT_EQ(seen, (std::vector<std::string>{"showing", "m11", "m10", "m9", "m8", "m7", "m6", "m5", "m4"}));
}

TEST_F(HudFixture, InfoWithoutAnInfoTextQueuesNothing) {
    LoadHud({.widgets = false});
    RunFrames(2);
    eng::LogCapture log;
    ui->RaceInfo("one", 2.0f, eng::Color::white());
    ui->RaceInfo("two", 2.0f, eng::Color::white());
    // Without a text nothing would ever take messages off the list, so they must not pile up
    // there. Each call still writes its log line at once.
    EXPECT_TRUE(ui->raceInfos.empty());
    EXPECT_TRUE(log.contains("Race info: two"));
}

// The race logs these lines itself only while no screen is registered; the HUD keeps them.
TEST_F(HudFixture, HudEchoesTheRaceLogLines) {
    struct Case {
        std::function<void(game::RaceUI&)> call;
        const char* line;  // empty: no line at all
    };
    const Case cases[] = {
        {[](game::RaceUI& u) { u.SetCountDownText("3"); }, "Countdown: 3"},
        {[](game::RaceUI& u) { u.SetCountDownText(""); }, ""},
        {[](game::RaceUI& u) { u.RaceInfo("Final Lap!", 2, eng::Color::white()); }, "Race info: Final Lap!"},
        {[](game::RaceUI& u) { u.ShowRaceInfo("New best time!", 2, eng::Color::white()); },
         "Race info: New best time!"},
        {[](game::RaceUI& u) { u.SetFinishedText("RACE COMPLETED"); }, "Finished: Hud Track, Circuit, 3 laps"},
    };
    LoadHud();
    RunFrames(2);
    for (const Case& c : cases) {
        // A new capture for each case keeps the lines of earlier calls out of the check, which
        // matters most for the case that expects no line.
        eng::LogCapture log;
        c.call(*ui);
        if (*c.line) {
            EXPECT_TRUE(log.contains(c.line)) << c.line;
        } else {
            EXPECT_TRUE(log.lines().empty());
        }
    }
}

TEST_F(HudFixture, RaceWithTheHudStillLogsItsCountdown) {
    // The capture starts before the HUD is loaded so that no early countdown line is missed.
    eng::LogCapture log;
    LoadHud();
    // Long enough for the countdown to pass GO! and for its text to be cleared again.
    RunSeconds(10.0);
    EXPECT_EQ(game::RaceLinks::screens, ui);
    EXPECT_TRUE(log.contains("Countdown: 3"));
    EXPECT_TRUE(log.contains("Countdown: GO!"));
    EXPECT_EQ(ui->racingUI.countdown->text(), "");
}

TEST_F(HudFixture, CountdownPopsOnANewValueOnly) {
    LoadHud();
    RunFrames(2);
    eng::Transform& t = ui->racingUI.countdown->gameObject().transform();
    ui->SetCountDownText("2");
    EXPECT_EQ(ui->racingUI.countdown->text(), "2");
    // A new value jumps to 1.6 times its size and shrinks back: still between the two after 0.1 s,
    // and exactly 1 by 0.4 s.
    EXPECT_NEAR(t.localScale().x, 1.6f, 1e-4f);
    RunSeconds(0.1);
    EXPECT_GT(t.localScale().x, 1.0f);
    EXPECT_LT(t.localScale().x, 1.6f);
    RunSeconds(0.3);
    EXPECT_FLOAT_EQ(t.localScale().x, 1.0f);
    ui->SetCountDownText("");
    EXPECT_EQ(ui->racingUI.countdown->text(), "");
    // Clearing the text must not start another pop.
    EXPECT_FLOAT_EQ(t.localScale().x, 1.0f);
}

TEST_F(HudFixture, DriftStatusShowsForTwoSeconds) {
    LoadHud();
    RunFrames(2);
    eng::Text* status = ui->driftUI.driftStatus.get();
    ui->ShowDriftRaceInfo("Great Drift!", eng::Color(1, 0.5f, 0, 1));
    EXPECT_EQ(status->text(), "Great Drift!");
    EXPECT_EQ(status->color(), eng::Color(1, 0.5f, 0, 1));
    RunSeconds(1.5);
    // A newer message keeps its full two seconds.
    ui->ShowDriftRaceInfo("Drift Failed", eng::Color(1, 0, 0, 1));
    // 2.5 s after the first message, whose two seconds ended at 2.0 s. A timer left over from it
    // would have blanked the newer text by now.
    RunSeconds(1.0);
    EXPECT_EQ(status->text(), "Drift Failed");
    // 2.1 s after the second message, just past its own two seconds.
    RunSeconds(1.1);
    EXPECT_EQ(status->text(), "");
}

// Everything under the race panel goes but the finished text and the objects it sits in.
TEST_F(HudFixture, RacePanelKeepsOnlyTheFinishedText) {
    LoadHud();
    RunFrames(2);
    eng::GameObject& finished = ui->racingUI.finishedText->gameObject();
    // The finished text sits two levels down, inside inner and inner inside banner. Both must stay
    // active, since an inactive ancestor hides everything beneath it.
    eng::GameObject* inner = &finished.transform().parent()->gameObject();
    eng::GameObject& banner = inner->transform().parent()->gameObject();
    ui->DisableRacePanelChildren();
    ui->SetFinishedText("RACE COMPLETED");
    EXPECT_TRUE(ui->racePanel->activeSelf());
    EXPECT_TRUE(banner.activeSelf());
    EXPECT_TRUE(inner->activeSelf());
    // activeInHierarchy also covers the ancestors, whereas activeSelf on the text alone would pass
    // even inside a hidden banner.
    EXPECT_TRUE(finished.activeInHierarchy());
    EXPECT_EQ(ui->racingUI.finishedText->text(), "RACE COMPLETED");
    EXPECT_FALSE(eng::GameObject::Find("BannerBack"));
    EXPECT_FALSE(ui->racingUI.rank->gameObject().activeSelf());
    EXPECT_FALSE(ui->racingUI.wrongwayImage->gameObject().activeSelf());
    EXPECT_FALSE(ui->racingUI.inRaceStandings[0]->gameObject().activeSelf());
}

TEST_F(HudFixture, RacePanelUntouchedWithoutAFinishedText) {
    LoadHud();
    RunFrames(2);
    // With no finished text there is nothing to keep, and the call then leaves the panel as it is
    // instead of emptying it.
    ui->racingUI.finishedText = nullptr;
    ui->DisableRacePanelChildren();
    EXPECT_TRUE(ui->racingUI.rank->gameObject().activeSelf());
}

}  // namespace
}  // namespace hudtest
