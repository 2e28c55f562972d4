/*
 * Drives RaceManager::EndRace on small staged races and checks what follows from it: the reward,
 * the finish text, the delayed switch to the Complete state, the automatic replay and the
 * analytics event. A test calls the Use functions it needs, then LoadRace, then sets fields of the
 * race, then Start, and only then EndRace. RunFrames and RunSeconds move the simulated time on,
 * after which the fixture's recorders are read.
 */
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/store/PreferenceStore.h"
#include "tests/game/race/OutcomesFixture.h"

namespace outcomestest {
namespace {

using State = game::RaceManager::RaceState;

TEST_F(OutcomesFixture, TheFinishShowsRaceCompletedAndClosesTheRaceThreeSecondsLater) {
    UseScreens();
    UseReplay();
    LoadRace({"You", "Dusty"});
    // The second number is money, so the player's currency becomes 300. The first is trophies, as
    // the test with {2, 400} shows.
    race->raceRewards = {{1, 300, "", ""}};
    Start();
    race->EndRace(1);
    // These three are checked before any frame runs, so EndRace must do them within the call
    // itself; the panel and the text get one frame.
    EXPECT_TRUE(race->raceCompleted);
    EXPECT_EQ(game::PlayerData::currency, 300);
    EXPECT_EQ(replay.stops, 1);
    RunFrames(1);
    EXPECT_EQ(screens.panelHides, 1);
    ASSERT_EQ(screens.finishedTexts.size(), 1u);
    EXPECT_EQ(screens.finishedTexts[0], "RACE COMPLETED");
    // One frame and 2.9 s stay just under the three seconds, and 0.2 s more goes just past them,
    // so the rounding of frames cannot decide the result.
    RunSeconds(2.9);
    EXPECT_EQ(race->raceState, State::Racing);
    RunSeconds(0.2);
    EXPECT_EQ(race->raceState, State::Complete);
    EXPECT_TRUE(race->raceCompleted);
}

TEST_F(OutcomesFixture, ThePausedGameHoldsTheEndOfTheRace) {
    UseScreens();
    LoadRace({"You"});
    Start();
    race->EndRace(1);
    RunSeconds(1.0);
    eng::Time::SetTimeScale(0.0f);
    // With a time scale of 0 these five seconds add nothing to the one second already waited. A
    // wait that counted real time would have closed the race here.
    RunSeconds(5.0);
    EXPECT_NE(race->raceState, State::Complete);
    eng::Time::SetTimeScale(1.0f);
    // 1.0 s before the pause and 2.1 s after it make 3.1 s of scaled time, just past the three
    // seconds.
    RunSeconds(2.1);
    EXPECT_EQ(race->raceState, State::Complete);
}

TEST_F(OutcomesFixture, WithoutScreensTheStandingsGoToTheLogOnce) {
    LoadRace({"You", "Dusty", "Rusty"});
    Start();
    // Created after Start, so that lines logged while the race loads stay out of the checks below.
    eng::LogCapture log;
    race->EndRace(2);
    // Runs past the three-second close, so a second print of the standings at that moment would
    // show up in the counts.
    RunSeconds(3.5);
    int headings = 0;
    for (const eng::LogLine& line : log.lines()) {
        EXPECT_EQ(line.level, eng::LogLevel::Info) << line.text;
        // Searching backwards from position 0 can match only at the start of the line, so this is
        // a "begins with" test.
        if (line.text.rfind("Finished: ", 0) == 0) ++headings;
    }
    EXPECT_EQ(headings, 1);
    for (const char* entry : {"1. You  ", "2. Dusty  ", "3. Rusty  "}) {
        int found = 0;
        for (const eng::LogLine& line : log.lines())
            if (line.text.rfind(entry, 0) == 0) ++found;
        EXPECT_EQ(found, 1) << entry;
    }
}

TEST_F(OutcomesFixture, ASecondEndOfTheRacePaysNothingMore) {
    UseScreens();
    LoadRace({"You"});
    race->raceRewards = {{2, 400, "", ""}};
    Start();
    race->EndRace(1);
    // Comes before any frame has run. A second payment would give 800 and 4 trophies, and a second
    // finish text.
    race->EndRace(1);
    RunSeconds(3.5);
    EXPECT_EQ(game::PlayerData::currency, 400);
    EXPECT_EQ(game::PlayerData::Trophies, 2);
    EXPECT_EQ(screens.finishedTexts.size(), 1u);
}

struct ReplayCase {
    const char* label;
    int frames;
    bool expectReplay;
};

class AutomaticReplayTest : public OutcomesFixture, public ::testing::WithParamInterface<ReplayCase> {};

TEST_P(AutomaticReplayTest, PlaysOnlyARecordingThatHoldsFrames) {
    UseScreens();
    UseReplay();
    UseCameras();
    LoadRace({"You", "Dusty"});
    race->autoStartReplay = true;
    replay.frames = GetParam().frames;
    replay.recorded = racers;
    Start();
    race->EndRace(1);
    RunSeconds(3.1);
    EXPECT_EQ(race->raceState, State::Complete);
    // The playback, the cinematic camera and the fade go together: 120 frames give one of each, 0
    // frames give none.
    const int expected = GetParam().expectReplay ? 1 : 0;
    EXPECT_EQ(replay.playbacks, expected);
    EXPECT_EQ(cameras.cinematic, expected);
    EXPECT_EQ(static_cast<int>(screens.fades.size()), expected);
    // Without a replay the list of fades is empty, so its first entry may be read only in this
    // case.
    if (GetParam().expectReplay) {
        EXPECT_FLOAT_EQ(screens.fades[0], 0.5f);
        EXPECT_TRUE(Stats(racers[1]).finishedRace);
    }
}

INSTANTIATE_TEST_SUITE_P(Recordings, AutomaticReplayTest,
                         ::testing::Values(ReplayCase{"Empty", 0, false}, ReplayCase{"Frames", 120, true}),
                         [](const ::testing::TestParamInfo<ReplayCase>& info) {
                             // Becomes part of the test's name, so labels must be unique and made
                             // of letters, digits and underscores.
                             return std::string(info.param.label);
                         });

// One row: the stored mode, the level text the provider returns, and the expected events written
// as "mode|track".
struct EventCase {
    const char* label;
    const char* mode;
    const char* level;  // null: no provider
    std::vector<std::string> events;
};

class EndRaceEventTest : public OutcomesFixture, public ::testing::WithParamInterface<EventCase> {};

TEST_P(EndRaceEventTest, ReportsTheProgressionOfTheMode) {
    const EventCase& c = GetParam();
    UseAnalytics();
    eng::PreferenceStore::SetString("Mode", c.mode);
    // The derby reports this number plus one, so 4 becomes "Stadium No 5". The race mode reports
    // the provider's text instead.
    eng::PreferenceStore::SetInt("LevelInt", 4);
    if (c.level) {
        const std::string level = c.level;
        // The lambda holds its own copy of the text, because it is called after this block has
        // ended.
        game::RaceLinks::selectedLevelName = [level] { return level; };
    }
    LoadRace({"You"});
    Start();
    race->EndRace(1);
    RunFrames(2);
    EXPECT_EQ(analytics.progressions, c.events);
}

// A race reports nothing when its provider is missing or returns an empty text, and free mode
// reports nothing even with a level.
INSTANTIATE_TEST_SUITE_P(Modes, EndRaceEventTest,
                         ::testing::Values(EventCase{"RaceWithLevel", "Race", "3", {"Race Mode|Track No 3"}},
                                           EventCase{"RaceWithoutProvider", "Race", nullptr, {}},
                                           EventCase{"RaceWithEmptyLevel", "Race", "", {}},
                                           EventCase{"Derby", "Derby", nullptr, {"Derby Mode|Stadium No 5"}},
                                           EventCase{"FreeMode", "Free Mode", "3", {}}),
                         [](const ::testing::TestParamInfo<EventCase>& info) {
                             return std::string(info.param.label);
                         });

}  // namespace
}  // namespace outcomestest
