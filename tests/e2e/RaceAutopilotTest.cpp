/*
 * Lets the computer drive whole races in the headless game and checks the JSON report each run
 * prints. RunRace supplies the fixed track and options, and the tests add the race type, laps,
 * opponents and seed. They cover the order and lap times of a finished race, repetition on one
 * seed, an ending for each race type and a race stopped early. The last test bypasses RunRace,
 * since it needs scenes where the autopilot is refused.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/e2e/DustbowlProcess.h"
#include "tests/support/TempDir.h"

namespace {

using nlohmann::json;
using test::RunDustbowl;
using test::RunResult;

// A short race on the quickest track, driven by the computer from start to end.
RunResult RunRace(const std::string& raceArgs, const std::string& extra = "") {
    // A fresh data directory for each race keeps stored settings of an earlier run from reaching
    // this one. It is removed when the function returns, after the game has exited.
    test::TempDir data;
    return RunDustbowl("--headless --scene 'Track # 5' --autopilot --json " + raceArgs + " " + extra +
                       " --data-dir " + test::Quoted(data.path().string()));
}

// Gives a null value when the output is not a JSON object or has no race in it, instead of
// throwing. Callers check is_object() before they look inside.
json RaceOf(const RunResult& r) {
    const json report = json::parse(r.out, nullptr, false);
    return report.is_object() && report.contains("race") ? report["race"] : json();
}

TEST(RaceAutopilot, ReportsEveryRacerOnceInFinishingOrder) {
    const RunResult r = RunRace("--race-type Circuit --laps 2 --opponents 2 --seed 3");
    ASSERT_EQ(r.status, 0) << r.out;
    const json report = json::parse(r.out);
    const json race = report["race"];
    EXPECT_EQ(race["track"], "Track # 5");
    EXPECT_EQ(race["raceType"], "Circuit");
    EXPECT_EQ(race["laps"], 2);
    EXPECT_EQ(race["complete"], true);
    ASSERT_EQ(race["racers"].size(), 3u) << race.dump(2);

    std::set<std::string> names;
    int players = 0;
    // Carries the previous racer's total through the loop to prove the order. After the loop it
    // holds the time of the last racer home, which the check on simulatedSeconds uses.
    double lastTotal = 0.0;
    for (size_t i = 0; i < race["racers"].size(); ++i) {
        const json& racer = race["racers"][i];
        names.insert(racer["name"].get<std::string>());
        players += racer["player"].get<bool>() ? 1 : 0;
        EXPECT_EQ(racer["position"], static_cast<int>(i) + 1);
        EXPECT_FALSE(racer["truck"].get<std::string>().empty());
        EXPECT_TRUE(racer["finished"].get<bool>()) << racer.dump();
        EXPECT_FALSE(racer["knockedOut"].get<bool>());
        EXPECT_GE(racer["respawns"].get<int>(), 0);
        const auto laps = racer["lapTimes"].get<std::vector<double>>();
        ASSERT_EQ(laps.size(), 2u) << racer.dump();
        // The best lap has to be one of the listed laps exactly, while the total may differ from
        // their sum by up to 0.01. Laps of 30.5 and 29.75 need a best of 29.75 and a total within
        // 0.01 of 60.25.
        EXPECT_DOUBLE_EQ(racer["bestLap"].get<double>(), *std::min_element(laps.begin(), laps.end()));
        const double total = racer["totalTime"].get<double>();
        EXPECT_NEAR(total, std::accumulate(laps.begin(), laps.end(), 0.0), 0.01) << racer.dump();
        EXPECT_GE(total, lastTotal) << "a circuit race is ordered by who crossed the line first";
        lastTotal = total;
    }
    EXPECT_EQ(names.size(), 3u);
    EXPECT_EQ(players, 1);
    // The run stops with the race, not at the hour's cap.
    EXPECT_NEAR(report["simulatedSeconds"].get<double>(), lastTotal, 10.0);
}

TEST(RaceAutopilot, OneSeedGivesOneReport) {
    json reports[2];
    std::string digests[2];
    for (json& report : reports) {
        const RunResult r = RunRace("--race-type Elimination --laps 1 --opponents 3 --seed 11");
        ASSERT_EQ(r.status, 0) << r.out;
        json whole = json::parse(r.out);
        // The loop variable refers into reports, so its distance from the start of the array is
        // the run's index, 0 and then 1. The digest is read here because whole is moved away
        // below.
        digests[&report - reports] = whole["stateDigest"].get<std::string>();
        // Real time differs from run to run, so it has to go before the two reports can be
        // compared as text.
        whole.erase("wallSeconds");
        report = std::move(whole);
    }
    EXPECT_EQ(reports[0].dump(), reports[1].dump());
    EXPECT_EQ(digests[0], digests[1]);
}

TEST(RaceAutopilot, EveryRaceTypeRunsToAnEnd) {
    struct Case {
        const char* type;
        size_t racers;  // the time trial and the drift are driven alone
        // Where this is false a racer may end knocked out, so its number of lap times is not
        // checked.
        bool everyoneFinishes;
    };
    // With one opponent asked for, a race has two racers, the player included. TimeTrial and Drift
    // expect one, so the opponent must be dropped there.
    const Case cases[] = {
        {"Circuit", 2, true},      {"LapKnockout", 2, false}, {"TimeTrial", 1, true},
        {"SpeedTrap", 2, true},    {"Checkpoints", 2, false}, {"Elimination", 2, false},
        {"Drift", 1, true},
    };
    for (const Case& c : cases) {
        const RunResult r = RunRace(std::string("--laps 1 --opponents 1 --seed 2 --race-type ") + c.type);
        ASSERT_EQ(r.status, 0) << c.type << ": " << r.out;
        const json race = RaceOf(r);
        ASSERT_TRUE(race.is_object()) << c.type << ": " << r.out;
        EXPECT_EQ(race["raceType"], c.type);
        EXPECT_EQ(race["complete"], true) << c.type;
        ASSERT_EQ(race["racers"].size(), c.racers) << c.type << ": " << race.dump(2);
        // Well below the hour's cap, so a race that never ends by itself fails here even though
        // the game still exits with 0.
        EXPECT_LT(json::parse(r.out)["simulatedSeconds"].get<double>(), 600.0) << c.type;
        // Nobody is left running (a knock-out race's survivor counts as finished).
        for (const json& racer : race["racers"]) {
            EXPECT_TRUE(racer["finished"].get<bool>() || racer["knockedOut"].get<bool>()) << c.type;
            if (c.everyoneFinishes) {
                EXPECT_EQ(racer["lapTimes"].size(), 1u) << c.type << ": " << racer.dump();
            }
        }
    }
}

TEST(RaceAutopilot, ARaceCutShortBySecondsIsReportedUnfinished) {
    // Three opponents and the player make the four racers expected below. Twenty seconds must let
    // the countdown end, so that the clocks run, yet be too short for a first lap.
    const RunResult r = RunRace("--race-type Circuit --laps 3 --opponents 3 --seed 1", "--seconds 20");
    ASSERT_EQ(r.status, 0) << r.out;
    const json report = json::parse(r.out);
    EXPECT_DOUBLE_EQ(report["simulatedSeconds"].get<double>(), 20.0);
    const json race = report["race"];
    EXPECT_EQ(race["complete"], false);
    ASSERT_EQ(race["racers"].size(), 4u);
    for (const json& racer : race["racers"]) {
        EXPECT_FALSE(racer["finished"].get<bool>()) << racer.dump();
        EXPECT_TRUE(racer["lapTimes"].empty()) << racer.dump();
        // With no lap driven the best lap is null, not 0, which would read as an unbeatable time.
        EXPECT_TRUE(racer["bestLap"].is_null()) << racer.dump();
        EXPECT_GT(racer["totalTime"].get<double>(), 0.0) << "the clocks ran after the start";
    }
}

TEST(RaceAutopilot, NeedsARaceTrackOrTheProvingGround) {
    // The second name carries its own quotes because it contains a space and goes into the command
    // line as it stands.
    for (const char* scene : {"Sandbox", "'Durby Mode0'"}) {
        const RunResult r = RunDustbowl(std::string("--headless --autopilot --scene ") + scene, true);
        EXPECT_EQ(r.status, 2) << scene;
        // Both checks look at the first line alone, so text printed after it cannot satisfy them.
        // Without a line break, find gives npos and substr keeps the whole output.
        const std::string line = r.out.substr(0, r.out.find('\n'));
        EXPECT_NE(line.find("--autopilot drives on a race track (\"Track # 1\" ... \"Track # 10\") or"),
                  std::string::npos)
            << line;
        EXPECT_NE(line.find("not on "), std::string::npos) << line;
    }
}

}  // namespace
