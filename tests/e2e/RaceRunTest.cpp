#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/DustbowlProcess.h"
#include "tests/support/TempDir.h"

namespace {

using test::RunDustbowl;

// The standings block the log prints: the heading line, then "<pos>. <name>  <time>  <state>".
std::vector<std::string> StandingsAfter(const std::string& out, const std::string& heading) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        if (line.find(heading) != std::string::npos) {
            inside = true;
            lines.clear();
            continue;
        }
        if (!inside) continue;
        const std::string prefix = "[info] " + std::to_string(lines.size() + 1) + ". ";
        if (line.rfind(prefix, 0) != 0) break;
        lines.push_back(line.substr(prefix.size()));
    }
    return lines;
}

// Headless, nobody drives the player's truck: in an elimination race it is the first one out,
// and the standings go to the log with every racer once, the player last.
TEST(RaceRun, AHeadlessEliminationRaceKnocksTheStandingPlayerOutFirstAndPrintsTheStandings) {
    test::TempDir dir;
    const auto r = RunDustbowl("--headless --seconds 45 --data-dir '" + dir.path().string() +
                                   "' --scene 'Track # 3' --race-type Elimination --laps 2 --opponents 5",
                               true);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("Countdown: GO!"), std::string::npos) << r.out;
    const auto standings = StandingsAfter(r.out, "Knocked out: Track # 3, Elimination, 2 laps");
    ASSERT_EQ(standings.size(), 6u) << r.out;
    std::set<std::string> names;
    for (const std::string& s : standings) names.insert(s.substr(0, s.find("  ")));
    EXPECT_EQ(names.size(), 6u) << r.out;
    EXPECT_EQ(standings.back().rfind("You  ", 0), 0u) << standings.back();
    EXPECT_NE(standings.back().find("knocked out"), std::string::npos) << standings.back();
    EXPECT_EQ(r.out.find("[warning]"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("[error]"), std::string::npos) << r.out;
}

}  // namespace
