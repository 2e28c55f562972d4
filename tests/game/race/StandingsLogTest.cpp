/*
 * Checks the text that race endings write to the log when no race screen is there to show them. A
 * test sets up a race, opens a LogCapture, triggers a knockout or an ending, and searches the
 * captured lines by their beginnings. The capture is opened after the setup, so lines logged while
 * loading and starting do not count.
 */
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/race/StandingsLog.h"
#include "tests/game/race/OutcomesFixture.h"

namespace outcomestest {
namespace {

using Type = game::RaceManager::RaceType;

// The size test must come first: the subtraction is unsigned and would wrap round for a string
// shorter than the ending.
bool EndsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// Lines starting with `prefix`.
std::vector<std::string> Starting(const eng::LogCapture& log, const std::string& prefix) {
    // With position 0, rfind can match at the very start and nowhere else, so a "1. " further into
    // a line is not counted.
    std::vector<std::string> out;
    for (const eng::LogLine& line : log.lines())
        if (line.text.rfind(prefix, 0) == 0) out.push_back(line.text);
    return out;
}

TEST_F(OutcomesFixture, ThePlayerKnockedOutPrintsTheStandingsWithTheLeadersFirst) {
    LoadRace({"You", "Dusty", "Rusty"}, true, Type::Elimination);
    race->totalLaps = 2;
    Start();
    eng::LogCapture log;
    race->KnockoutRacer(Stats(racers[0]));

    EXPECT_EQ(log.countOf(eng::LogLevel::Warning) + log.countOf(eng::LogLevel::Error), 0);
    const std::vector<std::string> heading = Starting(log, "Knocked out: ");
    ASSERT_EQ(heading.size(), 1u);
    EXPECT_EQ(heading[0], "Knocked out: Test, Elimination, 2 laps");
    // The player drops below both running racers. The two spaces after each name mark its end, and
    // the columns between name and state are left unchecked.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"1. Dusty  ", "running"}, {"2. Rusty  ", "running"}, {"3. You  ", "knocked out"}};
    for (const auto& [prefix, state] : expected) {
        const std::vector<std::string> lines = Starting(log, prefix);
        ASSERT_EQ(lines.size(), 1u) << prefix;
        EXPECT_TRUE(EndsWith(lines[0], "  " + state)) << lines[0];
    }
    EXPECT_TRUE(Starting(log, "4. ").empty());
}

TEST_F(OutcomesFixture, WithARaceScreenNothingIsPrinted) {
    UseScreens();
    LoadRace({"You", "Dusty"}, true, Type::Elimination);
    Start();
    eng::LogCapture log;
    race->KnockoutRacer(Stats(racers[0]));
    // The same race is also ended, so both the knockout and the finish heading are shown to stay
    // out of the log.
    race->EndRace(2);
    EXPECT_TRUE(Starting(log, "Knocked out: ").empty());
    EXPECT_TRUE(Starting(log, "Finished: ").empty());
    EXPECT_TRUE(Starting(log, "1. ").empty());
}

TEST_F(OutcomesFixture, AnOpponentKnockedOutPrintsNoStandings) {
    LoadRace({"You", "Dusty"}, true, Type::LapKnockout);
    Start();
    eng::LogCapture log;
    race->KnockoutRacer(Stats(racers[1]));
    EXPECT_TRUE(Starting(log, "Knocked out: ").empty());
    EXPECT_TRUE(Starting(log, "1. ").empty());
}

TEST_F(OutcomesFixture, WithoutAStandingsTableOnlyTheHeadingPrints) {
    LoadRace({"You"});
    // The frame lets the destruction take effect before the capture opens, so exactly the two
    // lines printed below are counted.
    eng::Object::Destroy(game::RankManager::instance->gameObject());
    RunFrames(1);
    eng::LogCapture log;
    game::StandingsLog::Print("Finished");
    game::StandingsLog::Text("Countdown", "3");
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0].level, eng::LogLevel::Info);
    EXPECT_EQ(log.lines()[0].text.rfind("Finished: Test", 0), 0u);
    EXPECT_EQ(log.lines()[1].text, "Countdown: 3");
}

}  // namespace
}  // namespace outcomestest
