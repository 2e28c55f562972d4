/*
 * Runs the whole game headless through RunDustbowl and judges its start by the JSON report it
 * prints. Each test has a temporary data folder, and what is stored there decides the start: an
 * empty folder stays on the splash, one with PrivacyPolicySet at 1 goes on to the menu. Test and
 * game share the preference store through that folder, so the test closes it before the run and
 * opens it again only afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/store/PreferenceStore.h"
#include "tests/e2e/DustbowlProcess.h"
#include "tests/support/TempDir.h"

namespace {

using eng::PreferenceStore;
using test::RunDustbowl;
using test::RunResult;

// Parsing is told not to throw: output that is not JSON comes back as a discarded value, so
// callers check is_discarded() before indexing.
nlohmann::json RunOn(const test::TempDir& data, const std::string& extra = "") {
    const RunResult r = RunDustbowl("--headless --seconds 2 --json --seed 3 --data-dir " +
                                    test::Quoted(data.path().string()) + extra);
    EXPECT_EQ(r.status, 0) << r.out;
    return nlohmann::json::parse(r.out, nullptr, false);
}

bool MenuRegistered() {
    const RunResult r = RunDustbowl("--list-scenes");
    return r.out.find("Main Menu  (build index 1)") != std::string::npos;
}

TEST(StartUp, ANewPlayerMeetsThePrivacyQuestionOnTheSplash) {
    test::TempDir data;
    const nlohmann::json report = RunOn(data);
    ASSERT_FALSE(report.is_discarded());
    EXPECT_EQ(report["scene"], "Splash");
    EXPECT_EQ(report["activeScene"], "Splash") << "the question waits for an answer";
    EXPECT_EQ(report["sceneLoads"], 1);
    EXPECT_EQ(report["log"]["warning"], 0);
    EXPECT_EQ(report["log"]["error"], 0);
    EXPECT_FALSE(report.contains("startup")) << "nothing was loaded through the loading screen";
}

TEST(StartUp, ALaterStartGoesStraightToTheMenuAndKeepsTheCoins) {
    if (!MenuRegistered()) GTEST_SKIP() << "no menu scene in this build";
    test::TempDir data;
    ASSERT_TRUE(PreferenceStore::Open(data.path()));
    PreferenceStore::SetInt("PrivacyPolicySet", 1);
    PreferenceStore::SetInt("Currency", 250);
    PreferenceStore::Close();  // the game takes the folder's lock

    const nlohmann::json report = RunOn(data);
    ASSERT_FALSE(report.is_discarded());
    EXPECT_EQ(report["scene"], "Splash");
    EXPECT_EQ(report["activeScene"], "Main Menu");
    EXPECT_EQ(report["sceneLoads"], 2) << "the splash, then the menu once";
    EXPECT_EQ(report["log"]["error"], 0);
    // Reading a missing key from a const json object is undefined, so the section must be known to
    // exist first.
    ASSERT_TRUE(report.contains("startup"));
    EXPECT_EQ(report["startup"]["lastLoad"]["scene"], "Main Menu");
    const double interactive = report["startup"]["menuInteractiveSeconds"];
    EXPECT_GE(interactive, 0.5) << "not before the splash's half second";
    EXPECT_LT(interactive, 1.0);

    // The process has ended by now, so this reads what the game left in the folder.
    ASSERT_TRUE(PreferenceStore::Open(data.path()));
    EXPECT_EQ(PreferenceStore::GetInt("Currency"), 250);
    PreferenceStore::Close();
}

}  // namespace
