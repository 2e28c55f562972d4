#include <gtest/gtest.h>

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

TEST(CommandLine, BadArgumentExitsWithStatusTwo) {
    const char* argv[] = {"dustbowl", "--nope"};
    testing::internal::CaptureStderr();
    EXPECT_EQ(Application::Run(2, argv), 2);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("unknown argument '--nope'"), std::string::npos);
    EXPECT_NE(err.find("usage: dustbowl"), std::string::npos);
}

}  // namespace
