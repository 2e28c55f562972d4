/*
 * Feeds argument lists to Application::Parse and checks the options or the error that comes back;
 * the last test goes through Application::Run to see the message and exit status a player gets. A
 * line is accepted when error is empty and refused otherwise. The limits of the numeric flags are
 * checked against both the parser and the text of Usage, so a changed limit has to be changed in
 * the parser, the help and the table here together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Application.h"

using eng::Application;

namespace {

eng::ParsedCommandLine Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "dustbowl");
    return Application::Parse(static_cast<int>(args.size()), args.data());
}

TEST(CommandLine, AcceptsEveryOption) {
    const auto p = Parse({"--headless", "--scene", "Track # 1", "--seconds", "2.5", "--seed", "42",
                          "--data-dir", "saves", "--json", "--fps", "50", "--show-fps"});
    // This has to stop the test on failure: seconds and dataDir are optional values that are
    // dereferenced below.
    ASSERT_TRUE(p.error.empty()) << p.error;
    EXPECT_TRUE(p.options.headless);
    EXPECT_EQ(p.options.scene, "Track # 1");
    EXPECT_DOUBLE_EQ(*p.options.seconds, 2.5);
    EXPECT_EQ(p.options.seed, 42u);
    EXPECT_EQ(p.options.dataDir->string(), "saves");
    EXPECT_TRUE(p.options.json);
    EXPECT_DOUBLE_EQ(p.options.fps, 50.0);
    EXPECT_TRUE(p.options.showFps);
}

TEST(CommandLine, ScreenshotDefaultsToTheFirstFrame) {
    const auto p = Parse({"--screenshot", "shot.png", "--size", "640x360"});
    ASSERT_TRUE(p.error.empty()) << p.error;
    EXPECT_EQ(p.options.frames, 1);
    EXPECT_EQ(p.options.width, 640);
    EXPECT_EQ(p.options.height, 360);
}

TEST(CommandLine, RejectsBadArguments) {
    // Some rows fail for less obvious reasons. "nan" can be read as a number, but it compares
    // false with both limits, so a plain "too low or too high" test would let it through.
    // 99999999999 does not fit in 32 bits, and "0x0" has the right form but no usable size.
    const std::vector<std::vector<const char*>> bad = {
        {"--bogus"},
        {"--scene"},
        {"--seconds", "abc"},
        {"--seconds", "-1"},
        {"--seconds", "nan"},
        {"--seed", "-3"},
        {"--seed", "99999999999"},
        {"--fps", "0"},
        {"--size", "640"},
        {"--size", "0x0"},
        {"--frames", "3"},  // without --screenshot
        {"--screenshot", "a.png", "--frames", "0"},
        {"--data-dir"},
    };
    for (const auto& args : bad) {
        const auto p = Parse(args);
        EXPECT_FALSE(p.error.empty()) << args[0];
    }
}

// Each number is accepted at both ends of its range, refused just past them, and the help shows the
// range on the flag's own line.
TEST(CommandLine, EveryNumberHasABoundRangeShownInTheHelp) {
    struct Case {
        const char* flag;
        const char* lowest;
        const char* highest;
        const char* tooLow;
        const char* tooHigh;
        const char* helpRange;
    };
    // The highest seed is 2^32 - 1, so its tooHigh is the first value that no longer fits. The
    // second --frames row tries values far outside the range instead of just past it. The bad
    // sizes break one side each: 15 wide with a good height, then 16385 high with a good width.
    const Case cases[] = {
        {"--seconds", "0", "1000000", "-0.001", "1000000.5", "0..1000000"},
        {"--seed", "0", "4294967295", "-1", "4294967296", "0..4294967295"},
        {"--fps", "1", "1000", "0.99", "1000.01", "1..1000"},
        {"--frames", "1", "36000", "0", "36001", "1..36000"},
        {"--frames", "1", "36000", "-5", "2147483647", "1..36000"},
        {"--size", "16x16", "16384x16384", "15x720", "1280x16385", "16..16384"},
    };
    const std::string usage = Application::Usage();
    for (const Case& c : cases) {
        // --screenshot goes along each time because --frames is refused without it, and a refusal
        // for that reason would hide whether the range was checked.
        auto parse = [&](const char* value) { return Parse({"--screenshot", "shot.png", c.flag, value}); };
        EXPECT_TRUE(parse(c.lowest).error.empty()) << c.flag << " " << c.lowest << ": " << parse(c.lowest).error;
        EXPECT_TRUE(parse(c.highest).error.empty()) << c.flag << " " << c.highest << ": " << parse(c.highest).error;
        EXPECT_FALSE(parse(c.tooLow).error.empty()) << c.flag << " " << c.tooLow;
        EXPECT_FALSE(parse(c.tooHigh).error.empty()) << c.flag << " " << c.tooHigh;

        // The two blanks in front and the one behind pick out the flag's own entry: searching for
        // a bare "-fps" would also match inside --show-fps.
        const size_t at = usage.find(std::string("  ") + c.flag + " ");
        ASSERT_NE(at, std::string::npos) << c.flag;
        const std::string line = usage.substr(at, usage.find('\n', at) - at);
        EXPECT_NE(line.find(c.helpRange), std::string::npos) << line;
    }
}

TEST(CommandLine, BadArgumentsPrintTheUsageAndExitWithStatusTwo) {
    struct Case {
        std::vector<const char*> args;
        const char* message;
    };
    // 2147483647 still fits an int, so it is the range check and not the conversion that has to
    // refuse it.
    const Case cases[] = {
        {{"--nope"}, "unknown argument '--nope'"},
        {{"--frames", "2147483647", "--screenshot", "x.png"}, "--frames needs a whole number from 1 to 36000"},
        {{"--fps", "5000", "--headless"}, "--fps needs a number from 1 to 1000"},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv = c.args;
        argv.insert(argv.begin(), "dustbowl");
        testing::internal::CaptureStderr();
        EXPECT_EQ(Application::Run(static_cast<int>(argv.size()), argv.data()), 2) << c.message;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        EXPECT_NE(err.find("usage: dustbowl"), std::string::npos) << err;
    }
}

}  // namespace
