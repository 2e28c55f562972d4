#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "tests/e2e/DustbowlProcess.h"
#include "tests/support/TempDir.h"

namespace {

using test::RunDustbowl;
using test::RunResult;

TEST(HeadlessRun, SandboxReportsItsRunAsJson) {
    test::TempDir data;
    const RunResult r =
        RunDustbowl("--headless --scene Sandbox --seconds 5 --seed 7 --json --data-dir " + test::Quoted(data.path().string()));
    ASSERT_EQ(r.status, 0) << r.out;
    const auto report = nlohmann::json::parse(r.out);
    EXPECT_EQ(report["scene"], "Sandbox");
    EXPECT_EQ(report["seed"], 7);
    EXPECT_DOUBLE_EQ(report["simulatedSeconds"].get<double>(), 5.0);
    EXPECT_EQ(report["frames"], 300);
    EXPECT_EQ(report["fixedSteps"], 250);
    // The run's own clock: real time, so more than nothing and no more than we saw the process live.
    const double wall = report["wallSeconds"].get<double>();
    EXPECT_GT(wall, 0.0);
    EXPECT_LE(wall, r.wallSeconds);
    EXPECT_EQ(report["log"]["error"], 0);
    EXPECT_EQ(report["log"]["info"], 1);  // the clock reports 2.5 s after its first frame, next just after 5 s
}

// The report's digest of the world follows the game's random numbers: the Sandbox drops its crates
// at random spots, so another seed leaves another world.
TEST(HeadlessRun, TheStateDigestFollowsTheSeed) {
    std::string digests[2];
    for (int seed : {7, 8}) {
        test::TempDir data;
        const RunResult r = RunDustbowl("--headless --scene Sandbox --seconds 1 --json --seed " + std::to_string(seed) +
                                        " --data-dir " + test::Quoted(data.path().string()));
        ASSERT_EQ(r.status, 0) << r.out;
        digests[seed - 7] = nlohmann::json::parse(r.out)["stateDigest"].get<std::string>();
        EXPECT_EQ(digests[seed - 7].size(), 16u);
    }
    EXPECT_NE(digests[0], digests[1]);
}

TEST(HeadlessRun, BadArgumentsAndUnknownScenesExitWithTwo) {
    for (const char* bad : {"--headless --seconds", "--frobnicate", "--screenshot x.png --frames 2147483647"}) {
        const RunResult r = RunDustbowl(bad, true);
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_NE(r.out.find("usage: dustbowl"), std::string::npos) << bad << ": " << r.out;
    }
    EXPECT_EQ(RunDustbowl("--headless --scene 'No Such Scene'").status, 2);
}

TEST(HeadlessRun, ListsScenesAndVersion) {
    const RunResult scenes = RunDustbowl("--list-scenes");
    EXPECT_EQ(scenes.status, 0);
    EXPECT_NE(scenes.out.find("Sandbox"), std::string::npos);
    const RunResult version = RunDustbowl("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("dustbowl ", 0), 0u);
}

}  // namespace
