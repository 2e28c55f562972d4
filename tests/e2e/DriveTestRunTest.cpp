/*
 * Launches the real game as a child process and judges its drive test from outside, by exit
 * status, printed text and the JSON report. One test runs the full drive test twice at once on the
 * same seed, holds the figures of each truck to bounds and compares the two runs. The others check
 * which argument combinations are refused, and which scene opens when none is named. The runs
 * share no state, because each one gets a data directory from its test or helper, or is refused or
 * prints help without one.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "content/trucks/TruckStats.h"
#include "tests/e2e/DustbowlProcess.h"
#include "tests/support/TempDir.h"

namespace {

using test::RunDustbowl;
using test::RunResult;

// The temporary directory must outlive the game that writes into it. RunDustbowl returns after the
// process has exited, so the directory is removed only then. Each call makes its own, which lets
// two calls run at the same time without sharing a profile.
RunResult DriveTest(const std::string& extra = "") {
    test::TempDir data;
    return RunDustbowl("--headless --scene 'Proving Ground' --drive-test --json --seed 5 " + extra +
                       " --data-dir " + test::Quoted(data.path().string()));
}

// Every truck's figures, within what a monster truck on its own stats can do; twice on one seed,
// the same figures.
TEST(DriveTestRun, ReportsSixTrucksWithSaneFiguresAndRepeatsOnTheSameSeed) {
    RunResult runs[2];
    // The two runs go side by side to halve the wait. Each thread writes a different element of
    // runs, so no lock is needed, but nothing may read runs[1] before the join.
    std::thread other([&] { runs[1] = DriveTest(); });
    runs[0] = DriveTest();
    other.join();
    nlohmann::json reports[2];
    for (int k = 0; k < 2; ++k) {
        ASSERT_EQ(runs[k].status, 0) << runs[k].out;
        // With exceptions turned off, bad JSON comes back as a discarded value, so the next check
        // can fail with the raw output in its message.
        reports[k] = nlohmann::json::parse(runs[k].out, nullptr, false);
        ASSERT_FALSE(reports[k].is_discarded()) << runs[k].out;
    }
    const nlohmann::json& report = reports[0];
    EXPECT_EQ(report["scene"], "Proving Ground");
    EXPECT_EQ(report["log"]["error"], 0);
    EXPECT_EQ(report["log"]["warning"], 0);
    EXPECT_LT(report["simulatedSeconds"].get<double>(), 3600.0) << "the test ends the run itself";
    const nlohmann::json& trucks = report["driveTest"]["trucks"];
    // This has to stop the test on a mismatch, since the loop below indexes six entries without
    // checking again.
    ASSERT_EQ(trucks.size(), 6u) << report.dump(1);
    for (int i = 0; i < 6; ++i) {
        const nlohmann::json& t = trucks[static_cast<size_t>(i)];
        const std::string name = "PlayerVehicles/Buggy" + std::to_string(i);
        EXPECT_EQ(t["name"], name);
        for (const char* key : {"zeroTo60", "zeroTo100", "topSpeed", "brake100To0", "lateralG"})
            ASSERT_TRUE(t[key].is_number()) << name << " " << key << ": " << t.dump();
        // The expected top speed comes from the game's own stats table, so retuning a truck moves
        // the bounds with it. A stat of 40 would accept a measured speed from 36 to 40.8.
        const double top = content::TruckStats::ForIndex(i).topSpeed;
        EXPECT_GT(t["zeroTo60"].get<double>(), 1.0) << name;
        EXPECT_LT(t["zeroTo60"].get<double>(), t["zeroTo100"].get<double>()) << name;
        EXPECT_LT(t["zeroTo100"].get<double>(), 15.0) << name;
        EXPECT_GE(t["topSpeed"].get<double>(), 0.9 * top) << name;
        EXPECT_LE(t["topSpeed"].get<double>(), 1.02 * top) << name;
        EXPECT_GT(t["brake100To0"].get<double>(), 10.0) << name;
        EXPECT_LT(t["brake100To0"].get<double>(), 60.0) << name;
        EXPECT_GT(t["lateralG"].get<double>(), 0.3) << name;
        EXPECT_LT(t["lateralG"].get<double>(), 2.0) << name;
        EXPECT_EQ(t["rolled"], false) << name;
    }
    // The drive test figures and the digest are compared rather than the whole reports, because a
    // report also carries wallSeconds, which is real time and differs between runs.
    EXPECT_EQ(reports[0]["driveTest"], reports[1]["driveTest"]);
    EXPECT_EQ(reports[0]["stateDigest"], reports[1]["stateDigest"]);
}

TEST(DriveTestRun, RunsOnlyHeadlessOnTheProvingGround) {
    struct Case {
        const char* args;
        const char* message;
    };
    // The last two rows give the same options in both orders and expect the same message, so the
    // refusal must not depend on which option is read first.
    const Case cases[] = {
        {"--drive-test --scene 'Proving Ground'", "--drive-test runs headless: add --headless"},
        {"--headless --drive-test --scene Sandbox", "--drive-test runs on the Proving Ground"},
        {"--headless --scene 'Track # 1' --drive-test", "--drive-test runs on the Proving Ground"},
        {"--headless --scene Sandbox --autopilot", "--autopilot drives on a race track"},
        {"--headless --autopilot --drive-test",
         "--drive-test drives the trucks itself: leave out --autopilot"},
        {"--headless --drive-test --autopilot",
         "--drive-test drives the trucks itself: leave out --autopilot"},
    };
    for (const Case& c : cases) {
        const RunResult r = RunDustbowl(c.args, true);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.args << ": " << r.out;
        EXPECT_NE(r.out.find("usage: dustbowl"), std::string::npos) << c.args;
    }
    const RunResult help = RunDustbowl("--help");
    EXPECT_EQ(help.status, 0);
    // The spaces around the option match its entry in the help list, not a mention of it inside
    // another sentence.
    EXPECT_NE(help.out.find("  --drive-test "), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("  --autopilot "), std::string::npos) << help.out;
}

// With no scene named, the game opens on the splash; the drive test needs no --scene: it names the
// Proving Ground itself.
TEST(DriveTestRun, TheGameOpensOnTheSplashAndTheDriveTestOnTheProvingGround) {
    test::TempDir data;
    const RunResult r =
        RunDustbowl("--headless --seconds 1 --json --data-dir " + test::Quoted(data.path().string()));
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(nlohmann::json::parse(r.out)["scene"], "Splash");
    // Twenty simulated seconds must be enough to finish at least one truck and too few for all
    // six. A change in the length of a truck's test can break the bounds below.
    const RunResult cut = RunDustbowl("--headless --drive-test --seconds 20 --json --data-dir " +
                                      test::Quoted(data.path().string()));
    ASSERT_EQ(cut.status, 0) << cut.out;
    const auto report = nlohmann::json::parse(cut.out);
    EXPECT_EQ(report["scene"], "Proving Ground");
    // Cut short, it reports the trucks it got to.
    ASSERT_TRUE(report.contains("driveTest"));
    EXPECT_GE(report["driveTest"]["trucks"].size(), 1u);
    EXPECT_LT(report["driveTest"]["trucks"].size(), 6u);
}

}  // namespace
