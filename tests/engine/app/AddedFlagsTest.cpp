/*
 * Calls Application::Run inside the test process with extra flags, report sections and start
 * steps, and judges each run by its exit status and captured output. The additions are kept by
 * Application between runs, so a test registers them first, may run several times with them, and
 * has them removed when the fixture is destroyed. Handlers record into locals of the test, which
 * shows whether, when and in what order they were called. Runs meant to reach a scene are given a
 * temporary data folder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/store/PreferenceStore.h"
#include "tests/support/TempDir.h"

using eng::Application;

namespace {

// The game's flags and report sections, added the way the game adds them, gone after each test.
class AddedFlags : public ::testing::Test {
protected:
    AddedFlags() {
        eng::SceneManager::Register("Flag Test", [](eng::Scene&) {});
    }
    // Handlers hold references to locals of the test that added them. Left registered, they would
    // be called by a later test's run after those locals are gone.
    ~AddedFlags() override { Application::ClearAdded(); }

    // Runs the program with the arguments; its exit status, and what it printed.
    int Run(std::vector<const char*> args, std::string* out = nullptr, std::string* err = nullptr) {
        // The first entry of argv is the program's name. The list was passed by value, so the
        // caller's copy stays as it was.
        args.insert(args.begin(), "dustbowl");
        // Both streams are captured even if the caller wants neither. gtest allows one capture per
        // stream at a time, so each one started here has to be collected before the next Run.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        int status = Application::Run(static_cast<int>(args.size()), args.data());
        std::string o = testing::internal::GetCapturedStdout(), e = testing::internal::GetCapturedStderr();
        if (out) *out = o;
        if (err) *err = e;
        return status;
    }
    std::string DataDir() const { return data.path().string(); }

    test::TempDir data;
};

TEST_F(AddedFlags, AnAddedFlagIsInTheHelpAndRunsItsHandlerWithTheWholeLine) {
    std::vector<std::string> seen;
    // A handler answers with text: an empty string lets the run go on, anything else refuses the
    // command line and is printed as the reason.
    Application::AddFlag("--wiggle", "make everything wiggle", [&](eng::AppOptions& o) {
        seen.push_back(o.scene);
        o.seconds = 0.5;  // a handler may set what its run needs
        return std::string();
    });
    std::string help;
    ASSERT_EQ(Run({"--help"}, &help), 0);
    // The flag is padded to 20 characters after an indent of two, so the 8 characters of --wiggle
    // are followed by 12 blanks.
    EXPECT_NE(help.find("  --wiggle            make everything wiggle\n"), std::string::npos) << help;
    EXPECT_TRUE(seen.empty()) << "help runs nothing";

    const std::string dir = DataDir();
    std::string out;
    // Here --scene comes after --wiggle, yet the handler must already see its value: handlers run
    // once the whole line has been read, not as their flag is met.
    ASSERT_EQ(
        Run({"--headless", "--wiggle", "--scene", "Flag Test", "--json", "--data-dir", dir.c_str()}, &out),
        0);
    ASSERT_EQ(seen, std::vector<std::string>{"Flag Test"});
    // No --seconds was given, so 0.5 can only have come from the handler.
    EXPECT_EQ(nlohmann::json::parse(out)["simulatedSeconds"], 0.5);
}

TEST_F(AddedFlags, AHandlersRefusalPrintsItAndTheUsageAndExitsWithTwo) {
    bool ran = false;
    Application::AddFlag("--only-headless", "needs --headless", [&](eng::AppOptions& o) {
        ran = true;
        return o.headless ? std::string() : std::string("--only-headless runs headless: add --headless");
    });
    std::string err;
    EXPECT_EQ(Run({"--only-headless", "--scene", "Flag Test"}, nullptr, &err), 2);
    // Shows that the refusal came from the handler and not from the parser turning the flag away.
    EXPECT_TRUE(ran);
    EXPECT_NE(err.find("dustbowl: --only-headless runs headless: add --headless\n"), std::string::npos)
        << err;
    EXPECT_NE(err.find("usage: dustbowl"), std::string::npos) << err;
}

TEST_F(AddedFlags, TheEnginesOwnNamesCannotBeTakenAndAddingAgainReplaces) {
    {
        eng::LogCapture log;
        Application::AddFlag("--seed", "steal the seed",
                             [](eng::AppOptions&) { return std::string("taken"); });
        Application::AddFlag("wiggle", "no dashes", [](eng::AppOptions&) { return std::string(); });
        // One error for each refused name: --seed belongs to the engine, and wiggle lacks the
        // leading dashes.
        EXPECT_EQ(log.countOf(eng::LogLevel::Error), 2);
    }
    std::string err;
    // A refused name must not be half registered, so the parser still does not know it.
    EXPECT_EQ(Run({"wiggle"}, nullptr, &err), 2);
    EXPECT_NE(err.find("unknown argument 'wiggle'"), std::string::npos) << err;
    const std::string dir = DataDir();
    std::string out;
    // Had the handler above been accepted, this run would end with status 2 and the text "taken".
    // Status 0 and a seed of 3 show that the engine's own flag still answers.
    EXPECT_EQ(Run({"--headless", "--scene", "Flag Test", "--seed", "3", "--seconds", "0", "--json",
                   "--data-dir", dir.c_str()},
                  &out),
              0);
    EXPECT_EQ(nlohmann::json::parse(out)["seed"], 3);

    Application::AddFlag("--twice", "first", [](eng::AppOptions&) { return std::string("first"); });
    Application::AddFlag("--twice", "second", [](eng::AppOptions&) { return std::string("second"); });
    std::string help;
    Run({"--help"}, &help);
    // This searches the whole help, so the word "first" must not turn up in the description of
    // another flag either.
    EXPECT_EQ(help.find("first"), std::string::npos) << help;
    EXPECT_NE(help.find("second"), std::string::npos) << help;
    EXPECT_EQ(Run({"--twice", "--twice"}, nullptr, &err), 2);
    EXPECT_NE(err.find("dustbowl: second\n"), std::string::npos) << err;
}

TEST_F(AddedFlags, ReportSectionsGoUnderTheirKeysAndTextThatIsNotJsonIsLeftOut) {
    int asked = 0;
    Application::AddReport("test", [&] {
        ++asked;
        // The returned text is parsed and placed under the key as real JSON, which is why the
        // checks below can index into it.
        return std::string(R"({"trucks": [{"name": "Buggy0", "rolled": false}]})");
    });
    // Empty text means there is nothing to report: the section is left out without an error. Text
    // that does not parse is left out too, but logs one, so the error count below is 1 and not 2.
    Application::AddReport("silent", [] { return std::string(); });
    Application::AddReport("broken", [] { return std::string("{not json"); });
    const std::string dir = DataDir();
    std::string out;
    ASSERT_EQ(
        Run({"--headless", "--scene", "Flag Test", "--seconds", "0.1", "--json", "--data-dir", dir.c_str()},
            &out),
        0);
    const auto report = nlohmann::json::parse(out);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(report["test"]["trucks"][0]["name"], "Buggy0");
    EXPECT_FALSE(report.contains("silent"));
    EXPECT_FALSE(report.contains("broken"));
    EXPECT_EQ(report["log"]["error"], 1);  // the broken section, said once

    // Without --json nothing asks for a section.
    ASSERT_EQ(Run({"--headless", "--scene", "Flag Test", "--seconds", "0.1", "--data-dir", dir.c_str()}), 0);
    EXPECT_EQ(asked, 1);
}

TEST_F(AddedFlags, AFlagWithAValueHandsItOverAndAMissingOneIsTheHandlersToRefuse) {
    std::vector<std::string> values;
    // NAME is just the placeholder shown in the help. The value arrives in addedValues under the
    // flag's own name, and a flag given without one has no entry there, so the handler has to look
    // before it reads.
    Application::AddValueFlag("--colour", "NAME", "paint everything", [&](eng::AppOptions& o) {
        const auto it = o.addedValues.find("--colour");
        if (it == o.addedValues.end()) return std::string("--colour needs a colour");
        values.push_back(it->second);
        return std::string();
    });
    std::string help;
    ASSERT_EQ(Run({"--help"}, &help), 0);
    EXPECT_NE(help.find("  --colour NAME       paint everything\n"), std::string::npos) << help;

    const std::string dir = DataDir();
    // The flag is given twice but its handler runs once, after the line has been read, so values
    // holds a single entry.
    ASSERT_EQ(Run({"--headless", "--colour", "red", "--colour", "-blue", "--scene", "Flag Test", "--seconds",
                   "0", "--data-dir", dir.c_str()}),
              0);
    EXPECT_EQ(values, std::vector<std::string>{"-blue"})
        << "the last value wins; one leading dash is a value";
    std::string err;
    // The value can be missing in two ways: here another flag follows, and two leading dashes are
    // not taken as a value; in the run after it, the line simply ends.
    EXPECT_EQ(Run({"--headless", "--colour", "--scene", "Flag Test"}, nullptr, &err), 2);
    EXPECT_NE(err.find("dustbowl: --colour needs a colour\n"), std::string::npos) << err;
    EXPECT_EQ(Run({"--headless", "--scene", "Flag Test", "--colour"}, nullptr, &err), 2);
    EXPECT_NE(err.find("dustbowl: --colour needs a colour\n"), std::string::npos) << err;
}

TEST_F(AddedFlags, StartStepsRunWithTheStoreOpenBeforeTheSceneAndMayStopTheRun) {
    std::vector<std::string> seen;
    // The scene builder reads back what the step stored, so "scene written" proves both that the
    // step ran first and that the two share one open store.
    eng::SceneManager::Register("Step Test", [&](eng::Scene&) {
        seen.push_back("scene " + eng::PreferenceStore::GetString("Step"));
    });
    Application::AddStartStep([&] {
        seen.push_back(eng::PreferenceStore::isOpen() ? "step, store open" : "step, store shut");
        eng::PreferenceStore::SetString("Step", "written");
        // Zero lets the start go on; another number stops it and becomes the exit status, as the
        // second run shows with 3.
        return 0;
    });
    const std::string dir = DataDir();
    ASSERT_EQ(Run({"--headless", "--scene", "Step Test", "--seconds", "0", "--data-dir", dir.c_str()}), 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"step, store open", "scene written"}));

    seen.clear();
    // Steps add up instead of replacing one another, and run in the order they were added: the
    // first is still seen before this one ends the run.
    Application::AddStartStep([] { return 3; });
    EXPECT_EQ(Run({"--headless", "--scene", "Step Test", "--seconds", "0", "--data-dir", dir.c_str()}), 3);
    EXPECT_EQ(seen, std::vector<std::string>{"step, store open"}) << "no scene after a failed step";
}

}  // namespace
