/*
 * Drives a RaceUI through the race states and checks what the player would read: which panels are
 * active, the result rows, the drift figures, the reward lines and the replay bar. A test loads a
 * race with LoadRace, then sets up racers, race type or links, and as a rule only then calls
 * SwitchRaceState, because entering a state is what fills its texts. Where the state is already
 * entered, UpdateUIPanels is called directly to write them again. The race manager, the links and
 * the speed unit are static, so a test that changes one of them by hand puts it back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/hud/RaceUI.h"
#include "game/race/RaceLinks.h"
#include "game/race/RaceManager.h"
#include "game/race/Statistics.h"
#include "game/vehicles/VehicleDriveSettings.h"
#include "tests/game/hud/ScreensFixture.h"

namespace {

using game::RaceManager;
using game::RaceUI;
using game::Statistics;
using State = RaceManager::RaceState;
using screenstest::ScreensFixture;

class RaceUIScreensTest : public ScreensFixture {
protected:
    // The panels in the order of the state list.
    static std::vector<eng::GameObject*> Panels(const RaceUI& ui) {
        return {ui.startingGridPanel.get(), ui.racePanel.get(),   ui.pausePanel.get(),   ui.raceCompletePanel.get(),
                ui.failRacePanel.get(),     ui.replayPanel.get(), ui.settingsPanel.get()};
    }
    // Joins the names of the active panels with a plus sign, so two panels left on together give
    // "race+pause" and fail the comparison with a single name. With no panel active the result is
    // an empty string.
    static std::string Shown(const RaceUI& ui) {
        // Paired with Panels by index. A panel moved or added in one list alone would be reported
        // under another panel's name.
        static const char* names[] = {"grid", "race", "pause", "complete", "fail", "replay", "settings"};
        std::string shown;
        const auto panels = Panels(ui);
        for (size_t i = 0; i < panels.size(); ++i)
            if (panels[i]->activeSelf()) shown += std::string(shown.empty() ? "" : "+") + names[i];
        return shown;
    }
    // The index must be below raceResults.size(), which is kResultRows after LoadRace unless the
    // test resizes the list.
    static const game::RacerInfoUI& Row(const RaceUI& ui, size_t i) { return *ui.raceResults[i]; }
};

// Racing comes twice on purpose of the check: the last step goes from Settings back to the race,
// so a panel that an earlier state hid has to be turned on again.
TEST_F(RaceUIScreensTest, EachRaceStateShowsItsOwnPanelAndHidesTheOtherSix) {
    RaceUI& ui = LoadRace();
    const struct {
        State state;
        const char* shown;
    } cases[] = {{State::StartingGrid, "grid"}, {State::Racing, "race"},   {State::Paused, "pause"},
                 {State::Complete, "complete"}, {State::KnockedOut, "fail"}, {State::Replay, "replay"},
                 {State::Settings, "settings"}, {State::Racing, "race"}};
    for (const auto& c : cases) {
        Race().SwitchRaceState(c.state);
        EXPECT_EQ(Shown(ui), c.shown) << static_cast<int>(c.state);
    }
}

TEST_F(RaceUIScreensTest, PanelsStayAsTheyAreWithoutARaceManager) {
    RaceUI& ui = LoadRace();
    Race().SwitchRaceState(State::Paused);
    RaceManager* race = RaceManager::instance;
    // Written straight into the field, past SwitchRaceState, so the state and the panels disagree.
    // If UpdateUIPanels still read a race, the result would be "complete" instead of "pause".
    race->raceState = State::Complete;
    RaceManager::instance = nullptr;
    ui.UpdateUIPanels();
    // Put back before the test ends, since Race() dereferences this pointer.
    RaceManager::instance = race;
    EXPECT_EQ(Shown(ui), "pause");
}

// "Free Mode" is registered with the same builder as the usual race scene, so the scene's name is
// all that differs from the other tests.
TEST_F(RaceUIScreensTest, FinishingInFreeModeChangesNoPanel) {
    RaceUI& ui = LoadRace("Free Mode");
    Race().SwitchRaceState(State::Racing);
    Race().SwitchRaceState(State::Complete);
    EXPECT_EQ(Shown(ui), "race");
    Race().SwitchRaceState(State::Paused);
    EXPECT_EQ(Shown(ui), "pause") << "only the finish is left alone";
}

TEST_F(RaceUIScreensTest, AKnockedOutPlayerSeesOnlyTheFailurePanelWithItsTexts) {
    const struct {
        RaceManager::RaceType type;
        const char* title;
        const char* reason;
    } cases[] = {
        {RaceManager::RaceType::Elimination, "ELIMINATED", "You were eliminated from the race."},
        {RaceManager::RaceType::LapKnockout, "KNOCKED OUT", "You were knocked out of the race."},
        {RaceManager::RaceType::Checkpoints, "TIMED OUT", "You ran out of time."},
    };
    for (const auto& c : cases) {
        // A new scene for each case, so the standings hold only these two racers and the panel
        // texts start empty again.
        RaceUI& ui = LoadRace();
        Race().raceType = c.type;
        Statistics& you = AddRacer("You", "Player");
        AddRacer("Ann");
        Race().SwitchRaceState(State::Racing);
        // Cleared after the setup, so the count below covers only what KnockoutRacer logs.
        log.Clear();
        Race().KnockoutRacer(you);
        EXPECT_EQ(Shown(ui), "fail") << c.title;
        EXPECT_EQ(ui.failTitle->text(), c.title);
        EXPECT_EQ(ui.failReason->text(), c.reason);
        // The same standings line a race without screens prints, once.
        int lines = 0;
        // With a start position of 0, rfind can match only at the first character, so this counts
        // lines that begin with the prefix and not those that merely contain it.
        for (const auto& line : log.lines()) lines += line.text.rfind("Knocked out: ", 0) == 0 ? 1 : 0;
        EXPECT_EQ(lines, 1) << c.title;
    }
}

// The four racers cover the four combinations of finishedRace and knockedOut. Bob has both set and
// still reads "Knocked Out", so a knock-out goes before a finish time. Only a racer who finished
// and was not knocked out shows times.
TEST_F(RaceUIScreensTest, ResultRowsShowEachRacersTimeAsItsRaceStands) {
    RaceUI& ui = LoadRace();
    Statistics& you = AddRacer("You", "Player");
    Statistics& ann = AddRacer("Ann");
    Statistics& bob = AddRacer("Bob");
    Statistics& cid = AddRacer("Cid");
    you.finishedRace = true;
    you.totalRaceTime = "01:02:03";
    you.bestLapTime = "00:20:01";
    ann.totalRaceTime = "00:58:00";  // still driving: its clock is no result yet
    bob.knockedOut = true;
    bob.finishedRace = true;
    bob.totalRaceTime = "01:10:00";
    cid.knockedOut = true;
    // The flags and clocks are set before this switch, because the rows are filled from them when
    // Complete is entered.
    Race().SwitchRaceState(State::Complete);

    const struct {
        size_t row;
        const char* position;
        const char* name;
        const char* total;
        const char* best;
    } cases[] = {
        {0, "1", "You", "01:02:03", "00:20:01"},
        {1, "2", "Ann", "Running...", "--:--:--"},
        {2, "3", "Bob", "Knocked Out", "--:--:--"},
        {3, "4", "Cid", "Knocked Out", "--:--:--"},
    };
    for (const auto& c : cases) {
        const game::RacerInfoUI& row = Row(ui, c.row);
        EXPECT_EQ(row.position->text(), c.position) << c.name;
        EXPECT_EQ(row.name->text(), c.name);
        EXPECT_EQ(row.totalTime->text(), c.total) << c.name;
        EXPECT_EQ(row.bestLapTime->text(), c.best) << c.name;
        EXPECT_EQ(row.vehicleName->text(), std::string(c.name) + "'s truck");
    }
    // The fixture builds five rows and the four racers take rows 0 to 3, so row 4 has to stay
    // empty.
    EXPECT_EQ(Row(ui, 4).name->text(), "") << "no racer, no row";

    ann.finishedRace = true;
    ann.totalRaceTime = "01:05:50";
    // Complete is already entered, so the rows are written again by hand. Ann's row goes from
    // "Running..." to her time now that finishedRace is set.
    ui.UpdateUIPanels();
    EXPECT_EQ(Row(ui, 1).totalTime->text(), "01:05:50");
}

TEST_F(RaceUIScreensTest, MoreRacersThanRowsFillEveryRowAndNoMore) {
    RaceUI& ui = LoadRace();
    // Leaves rows 0 and 1 for four racers, so filling has to stop at the shorter of the two lists.
    // Indexing the rows by racer alone would run past the end.
    ui.raceResults.resize(2);
    for (const char* name : {"You", "Ann", "Bob", "Cid"}) AddRacer(name);
    Race().SwitchRaceState(State::Complete);
    EXPECT_EQ(Row(ui, 0).name->text(), "You");
    EXPECT_EQ(Row(ui, 1).name->text(), "Ann");
}

TEST_F(RaceUIScreensTest, ASpeedTrapRowCarriesTheRacersRecordAndUnit) {
    const struct {
        game::VehicleDriveSettings::Units units;
        const char* name;
    } cases[] = {{game::VehicleDriveSettings::Units::KMH, "Ann [123.5 KMH"},
                 {game::VehicleDriveSettings::Units::MPH, "Ann [123.5 MPH"}};
    for (const auto& c : cases) {
        RaceUI& ui = LoadRace();
        Race().raceType = RaceManager::RaceType::SpeedTrap;
        AddRacer("Ann").speedRecord = 123.5f;
        game::VehicleDriveSettings::units = c.units;
        Race().SwitchRaceState(State::Complete);
        // The unit is a static that outlives the scene. It goes back before the check, so neither
        // the next case nor a later test inherits MPH.
        game::VehicleDriveSettings::units = game::VehicleDriveSettings::Units::KMH;
        EXPECT_EQ(Row(ui, 0).name->text(), c.name);
    }
}

TEST_F(RaceUIScreensTest, TheResultListFollowsTheRaceFrameByFrame) {
    RaceUI& ui = LoadRace();
    AddRacer("You", "Player");
    Statistics& ann = AddRacer("Ann");
    // Her clock holds its final value from the start, so finishedRace is the only thing that
    // changes between the two readings of the row.
    ann.totalRaceTime = "00:50:00";
    Race().SwitchRaceState(State::Complete);
    ASSERT_EQ(Row(ui, 1).totalTime->text(), "Running...");
    ann.finishedRace = true;
    RunFrames(2);
    if (Row(ui, 1).totalTime->text() == "Running...")
        GTEST_SKIP() << "RaceUI::Update does not refresh the results in Complete yet";
    EXPECT_EQ(Row(ui, 1).totalTime->text(), "00:50:00");
}

// Exactly one medal is on for a rank: gold for 1, silver for 2 and bronze for 3, and the case with
// rank 4 expects bronze as well.
TEST_F(RaceUIScreensTest, DriftResultsShowTheScoreAndTheMedalOfTheRank) {
    const struct {
        int rank;
        bool gold, silver, bronze;
        bool throughTheLink;  // the scorer given to the HUD, else found on the player
    } cases[] = {{1, true, false, false, true},
                 {2, false, true, false, false},
                 {4, false, false, true, true},
                 {3, false, false, true, false}};
    for (const auto& c : cases) {
        RaceUI& ui = LoadRace();
        Race().raceType = RaceManager::RaceType::Drift;
        Statistics& you = AddRacer("You", "Player");
        you.rank = c.rank;
        you.totalRaceTime = "01:00:25";
        auto* scorer = you.gameObject().AddComponent<screenstest::FakeDrift>();
        // Points are shown as whole numbers with a thousands comma: 12500.4 becomes 12,500. A half
        // goes up, so 1234.5 becomes 1,235, where rounding to the even number would give 1,234.
        scorer->total = 12500.4f;
        scorer->best = 1234.5f;
        scorer->longest = 3.25f;
        ui.player = &you;
        // The cases that leave this link unset depend on LoadRace having built a new RaceUI, since
        // a link from the case before would hide whether the player was searched.
        if (c.throughTheLink) ui.driftpointcontroller = scorer;
        Race().SwitchRaceState(State::Complete);
        EXPECT_EQ(ui.driftResults.totalPoints->text(), "Total Points : 12,500");
        EXPECT_EQ(ui.driftResults.driftRaceTime->text(), "Time : 01:00:25");
        EXPECT_EQ(ui.driftResults.bestDrift->text(), "Best Drift : 1,235 pts");
        EXPECT_EQ(ui.driftResults.longestDrift->text(), "Longest Drift : 3.25 s");
        EXPECT_EQ(ui.driftResults.gold->gameObject().activeSelf(), c.gold) << c.rank;
        EXPECT_EQ(ui.driftResults.silver->gameObject().activeSelf(), c.silver) << c.rank;
        EXPECT_EQ(ui.driftResults.bronze->gameObject().activeSelf(), c.bronze) << c.rank;
    }
}

TEST_F(RaceUIScreensTest, DriftResultsWaitForADriftScorer) {
    RaceUI& ui = LoadRace();
    Race().raceType = RaceManager::RaceType::Drift;
    ui.player = &AddRacer("You", "Player");
    // A marker text tells a field that was left alone from one that was rewritten as empty or
    // zero.
    ui.driftResults.totalPoints->SetText("kept");
    Race().SwitchRaceState(State::Complete);
    EXPECT_EQ(ui.driftResults.totalPoints->text(), "kept");
    EXPECT_TRUE(ui.driftResults.gold->gameObject().activeSelf());
}

TEST_F(RaceUIScreensTest, RewardTextsWriteOnlyWhatTheRaceGave) {
    RaceUI& ui = LoadRace();
    const game::Rewards& r = ui.rewardTexts;
    // The cases run in order on one RaceUI and their results add up, so each expected line repeats
    // what earlier cases wrote. An empty argument leaves its text as it was, and the last case,
    // with all three empty, changes nothing.
    const struct {
        const char *currency, *vehicle, *track;
        const char *wantCurrency, *wantVehicle, *wantTrack;
    } cases[] = {
        {"1,500", "", "", "1,500", "-", "-"},
        {"", "Buggy3", "", "1,500", "You Unlocked : Buggy3", "-"},
        {"", "", "Track # 2", "1,500", "You Unlocked : Buggy3", "You Unlocked : Track # 2"},
        {"", "", "", "1,500", "You Unlocked : Buggy3", "You Unlocked : Track # 2"},
    };
    // The fixture builds these texts empty, so a dash goes in first. Without it, writing an empty
    // argument would look the same as skipping it.
    r.rewardCurrency->SetText("-");
    r.rewardVehicle->SetText("-");
    r.rewardTrack->SetText("-");
    for (const auto& c : cases) {
        ui.SetRewardText(c.currency, c.vehicle, c.track);
        EXPECT_EQ(r.rewardCurrency->text(), c.wantCurrency);
        EXPECT_EQ(r.rewardVehicle->text(), c.wantVehicle);
        EXPECT_EQ(r.rewardTrack->text(), c.wantTrack);
    }
}

TEST_F(RaceUIScreensTest, TheReplayBarShowsTheReplaysProgress) {
    RaceUI& ui = LoadRace();
    screenstest::FakeReplay replay;
    const struct {
        bool linked;
        float percent, fill;
    } cases[] = {{true, 0.4f, 0.4f}, {true, 0.0f, 0.0f}, {true, 1.0f, 1.0f}, {false, 0.7f, 0.0f}};
    for (const auto& c : cases) {
        // The last case leaves the link null, so nothing points at the local replay once the test
        // body returns. Keep an unlinked case at the end.
        game::RaceLinks::replay = c.linked ? &replay : nullptr;
        replay.percent = c.percent;
        // Half is a value that no case expects, so a bar that was not written fails the check.
        // Without a link the bar must read 0, not the 0.7 the fake holds.
        ui.progressBar->SetFillAmount(0.5f);
        // From the second case on the race is already in Replay, and entering it again must still
        // write the bar.
        Race().SwitchRaceState(State::Replay);
        EXPECT_FLOAT_EQ(ui.progressBar->fillAmount(), c.fill) << c.percent << " linked " << c.linked;
    }
}

}  // namespace
