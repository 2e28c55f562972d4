#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include "tests/support/TempDir.h"

namespace {

struct RunResult {
    int status = -1;
    std::string out;
};

// Runs the real executable with a shell-free argument string of our own (no outside input).
RunResult RunDustbowl(const std::string& args) {
    const std::string command = std::string("'") + DUSTBOWL_EXE + "' " + args + " 2>/dev/null";
    RunResult r;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) r.out.append(buf.data(), n);
    const int status = ::pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(HeadlessRun, SandboxReportsItsRunAsJson) {
    test::TempDir data;
    const RunResult r =
        RunDustbowl("--headless --scene Sandbox --seconds 5 --seed 7 --json --data-dir '" + data.path().string() + "'");
    ASSERT_EQ(r.status, 0) << r.out;
    const auto report = nlohmann::json::parse(r.out);
    EXPECT_EQ(report["scene"], "Sandbox");
    EXPECT_EQ(report["seed"], 7);
    EXPECT_DOUBLE_EQ(report["simulatedSeconds"].get<double>(), 5.0);
    EXPECT_EQ(report["frames"], 300);
    EXPECT_EQ(report["fixedSteps"], 250);
    EXPECT_GE(report["wallSeconds"].get<double>(), 0.0);
    EXPECT_EQ(report["log"]["error"], 0);
    EXPECT_EQ(report["log"]["info"], 1);  // the clock reports 2.5 s after its first frame, next just after 5 s
}

TEST(HeadlessRun, BadArgumentsAndUnknownScenesExitWithTwo) {
    EXPECT_EQ(RunDustbowl("--headless --seconds").status, 2);
    EXPECT_EQ(RunDustbowl("--frobnicate").status, 2);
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
