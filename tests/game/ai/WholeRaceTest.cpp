/*
 * Races ten tracks, each as its own test case, and requires all eight racers to finish with at
 * most one respawn apiece. RunRace does the simulation; the test picks track, laps and seed and
 * judges the outcome.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/game/ai/TrackRace.h"

namespace {

// Under the address sanitiser three laps on ten tracks take too long: there it races one lap each.
int LapsHere() {
#ifdef __SANITIZE_ADDRESS__
    return 1;
#else
    return 3;
#endif
}

class WholeRace : public testing::TestWithParam<int> {};

TEST_P(WholeRace, EightTrucksOnTheDriverAllFinishWithAtMostOneRespawnEach) {
    aifix::RaceSetup setup;
    setup.track = "Track # " + std::to_string(GetParam());
    setup.laps = LapsHere();
    setup.seed = 1;
    const aifix::RaceOutcome race = aifix::RunRace(setup);
    ASSERT_TRUE(race.loaded) << setup.track;
    ASSERT_EQ(race.racers.size(), 8u) << setup.track;
    std::string line = setup.track + ": " + std::to_string(static_cast<int>(race.seconds)) + " s;";
    for (const aifix::RacerOutcome& r : race.racers) {
        char entry[96];
        // Both cases share one number format: a finisher reads like "name 182.4 r0;" and a racer
        // still out like "name DNF lap 2.0 r1;".
        std::snprintf(entry, sizeof entry, " %s %s%.1f r%d;", r.name.c_str(), r.finished ? "" : "DNF lap ",
                      r.finished ? r.totalTime : static_cast<float>(r.lap), r.respawns);
        line += entry;
    }
    // Printed before the checks, so the summary is there even when they fail.
    std::printf("%s\n", line.c_str());
    for (const aifix::RacerOutcome& r : race.racers) {
        EXPECT_TRUE(r.finished) << setup.track << ": " << r.name << " still on lap " << r.lap;
        EXPECT_LE(r.respawns, 1) << setup.track << ": " << r.name;
    }
}

// The end of the range is excluded, giving tracks 1 to 10.
INSTANTIATE_TEST_SUITE_P(TenTracks, WholeRace, testing::Range(1, 11));

}  // namespace
