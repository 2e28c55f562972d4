/*
 * Checks saving and watching replays through the real game, with replay files that come from a
 * race or are built in the test. A race is saved, loaded with ReplayFile and played back by a
 * second process. TwoTrucks builds a small valid replay, which the later tests save as it is or
 * damage in one way at a time to see the refusal. Exit status 2 stands for a line or file refused
 * at the start, and 1 for a race whose replay could not be written.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/replay/ReplayFile.h"
#include "tests/e2e/DustbowlProcess.h"
#include "tests/support/TempDir.h"

namespace {

using game::ReplayData;
using game::ReplayFile;
using nlohmann::json;
using test::RunDustbowl;

// Two trucks standing a few seconds on the first track: enough to be a replay.
ReplayData TwoTrucks(const std::string& track = "Track # 1",
                     const std::string& opponent = "AIVehicles/Buggy1") {
    ReplayData data;
    data.header.track = track;
    data.header.laps = 1;
    data.header.seed = 9;
    // Just the first racer is marked as the player. The test for bad files clears that mark to get
    // a replay with no player.
    data.header.racers = {{"PlayerVehicles/Buggy0", "You", true, false}, {opponent, "Rex", false, false}};
    for (int r = 0; r < 2; ++r) {
        // The game reports this replay as 4.0 s, so 200 states mean 50 a second. The second truck
        // is 4 away from the first, and the third coordinate of both grows by 0.05 a state, from 0
        // to 9.95. Each pass also adds one chassis entry, so states and chassis stay in step with
        // the two racers.
        std::vector<game::VehicleState> states(200);
        for (int f = 0; f < 200; ++f) states[f].Position = {4.0f * static_cast<float>(r), 2.0f, 0.05f * f};
        data.states.push_back(states);
        data.chassis.emplace_back();
    }
    return data;
}

// Writes the bytes unchanged, since binary mode keeps line breaks from being translated, and
// replaces what the file held before.
void Write(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Puts the game's data in a folder of its own below the temporary directory, apart from the replay
// files the tests keep at its top. It starts with a space so that it can follow any argument.
std::string DataDir(const test::TempDir& dir) {
    return " --data-dir " + test::Quoted((dir.path() / "data").string());
}

// Needs the race's own recording and playback behind the replay manager.
TEST(ReplayCommandLine, ARaceSavesItsReplayAndTheViewerPlaysItBack) {
    test::TempDir dir;
    const auto file = dir.path() / "race.dbr";
    const auto race = RunDustbowl(
        "--headless --scene 'Track # 5' --autopilot --laps 1 --opponents 3 --seed 5 "
        "--save-replay " +
            test::Quoted(file.string()) + DataDir(dir),
        true);
    ASSERT_EQ(race.status, 0) << race.out;
    EXPECT_NE(race.out.find("Replay saved: " + file.string() + " ("), std::string::npos) << race.out;

    ReplayData saved;
    std::string why;
    // Reading the file in this process checks its content apart from the viewer. On failure, why
    // holds the reason and the test stops before using the header.
    ASSERT_TRUE(ReplayFile::Load(file, ReplayFile::Kind::Replay, saved, why)) << why;
    EXPECT_EQ(saved.header.track, "Track # 5");
    EXPECT_EQ(saved.header.laps, 1);
    EXPECT_EQ(saved.header.seed, 5u);
    ASSERT_EQ(saved.header.racers.size(), 4u);
    int players = 0;
    for (const auto& e : saved.header.racers) players += e.player ? 1 : 0;
    EXPECT_EQ(players, 1);
    // At 50 frames a second this is 1000 frames, so a recording that stopped early would be
    // caught.
    EXPECT_GT(saved.header.frames, 50 * 20) << "a lap takes more than 20 s";

    const auto watch =
        RunDustbowl("--headless --json --seconds 5 --replay " + test::Quoted(file.string()) + DataDir(dir));
    ASSERT_EQ(watch.status, 0) << watch.out;
    const json report = json::parse(watch.out, nullptr, false);
    ASSERT_TRUE(report.is_object()) << watch.out;
    EXPECT_EQ(report["activeScene"], "Track # 5");
    EXPECT_EQ(report["log"]["error"], 0);

    // Asked for a file it cannot write, the run says so and does not end as a success.
    std::ofstream(dir.path() / "plain") << "x";
    // The parent of this path is an ordinary file, so the replay cannot be created there, whatever
    // rights the user running the test has.
    const auto blocked = dir.path() / "plain" / "race.dbr";
    const auto failed = RunDustbowl(
        "--headless --scene 'Track # 5' --autopilot --laps 1 --opponents 0 "
        "--save-replay " +
            test::Quoted(blocked.string()) + DataDir(dir),
        true);
    // The race itself was valid and ran, so the status differs from the 2 given for a refused
    // line.
    EXPECT_EQ(failed.status, 1) << failed.out;
    EXPECT_NE(failed.out.find("Replay not saved: cannot write '" + blocked.string() + "'"), std::string::npos)
        << failed.out;
}

TEST(ReplayCommandLine, AReplayNamesTheTrackAndTrucksItIsWatchedOn) {
    test::TempDir dir;
    const auto file = dir.path() / "two.dbr";
    std::string why;
    ASSERT_TRUE(ReplayFile::Save(file, TwoTrucks(), ReplayFile::Kind::Replay, why)) << why;
    // The line asks for Track # 3 while the file was recorded on Track # 1, and it names no seed.
    // The track and the seed 9 reported below must therefore come from the replay's header.
    const auto watch = RunDustbowl("--headless --json --seconds 2 --scene 'Track # 3' --replay " +
                                   test::Quoted(file.string()) + DataDir(dir));
    ASSERT_EQ(watch.status, 0) << watch.out;
    const json report = json::parse(watch.out, nullptr, false);
    ASSERT_TRUE(report.is_object()) << watch.out;
    EXPECT_EQ(report["activeScene"], "Track # 1");
    EXPECT_EQ(report["seed"], 9);
    // A second run is needed because the first must keep standard error out of the JSON it parses,
    // while this one mixes it in to find the message.
    const auto said =
        RunDustbowl("--headless --seconds 1 --replay " + test::Quoted(file.string()) + DataDir(dir), true);
    EXPECT_NE(said.out.find("Watching a replay: Track # 1, 2 racers, 4.0 s\n"), std::string::npos)
        << said.out;
}

TEST(ReplayCommandLine, FilesThatCannotBeWatchedStopWithOneLine) {
    test::TempDir dir;
    const auto good = ReplayFile::Encode(TwoTrucks(), ReplayFile::Kind::Replay);
    std::vector<uint8_t> flipped = good;
    // Changes a single bit and leaves the length alone, so the file cannot be refused as truncated
    // and the checksum has to catch it.
    flipped[flipped.size() - 3] ^= 0x10;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        // Joined straight onto the quoted file name, so it brings its own colon or space.
        std::string why;  // after "dustbowl: 'FILE'"
    };
    ReplayData noPlayer = TwoTrucks();
    noPlayer.header.racers[0].player = false;
    // The last four rows are properly encoded files, so they get past the truncation and checksum
    // tests and must be refused for what they say. The ghost lap holds the same trucks as the good
    // replay and differs in its kind alone.
    const std::vector<Case> cases = {
        {"half a file", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2),
         ": damaged (truncated)"},
        {"one bit flipped", flipped, ": damaged (checksum)"},
        {"a picture",
         {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'},
         ": not a replay file"},
        {"a ghost lap", ReplayFile::Encode(TwoTrucks(), ReplayFile::Kind::Ghost), ": not a replay file"},
        {"an unknown track", ReplayFile::Encode(TwoTrucks("Track # 99"), ReplayFile::Kind::Replay),
         " needs the track 'Track # 99'"},
        {"an unknown truck",
         ReplayFile::Encode(TwoTrucks("Track # 1", "AIVehicles/Tractor"), ReplayFile::Kind::Replay),
         " needs the vehicle 'AIVehicles/Tractor'"},
        {"nobody's player", ReplayFile::Encode(noPlayer, ReplayFile::Kind::Replay), ": damaged (bad header)"},
    };
    for (const Case& c : cases) {
        const auto file = dir.path() / "bad.dbr";
        Write(file, c.bytes);
        const auto run = RunDustbowl(
            "--headless --seconds 1 --replay " + test::Quoted(file.string()) + DataDir(dir), true);
        EXPECT_EQ(run.status, 2) << c.name;
        // The whole output is compared, standard error included, so one more line, such as the
        // usage text, would fail.
        EXPECT_EQ(run.out, "dustbowl: '" + file.string() + "'" + c.why + "\n") << c.name;
    }
    // A file that cannot be read gets a different sentence from one with bad content, with the
    // name at the end.
    const auto missing = dir.path() / "missing.dbr";
    const auto run =
        RunDustbowl("--headless --seconds 1 --replay " + test::Quoted(missing.string()) + DataDir(dir), true);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "dustbowl: cannot read replay '" + missing.string() + "'\n");
}

TEST(ReplayCommandLine, WrongLinesAreRefused) {
    test::TempDir dir;
    // In the first and last rows the option ends the text, so the next word on the full line is
    // --data-dir, which must not be taken for the file name. The file x.dbr is not created here,
    // so the refusals expected concern the options and not the reading of a file.
    const std::pair<std::string, std::string> cases[] = {
        {"--replay", "dustbowl: --replay needs a replay file\n"},
        {"--replay x.dbr --autopilot --scene 'Track # 1'",
         "dustbowl: --replay goes without --save-replay and --autopilot\n"},
        {"--save-replay x.dbr", "dustbowl: --save-replay needs --scene \"Track # 1\" ... \"Track # 10\"\n"},
        {"--scene 'Track # 1' --save-replay", "dustbowl: --save-replay needs a file name\n"},
    };
    for (const auto& [args, line] : cases) {
        const auto run = RunDustbowl("--headless --seconds 1 " + args + DataDir(dir), true);
        EXPECT_EQ(run.status, 2) << args;
        // Only the start of the output is compared, so more text may follow the message, but
        // nothing may come before it.
        EXPECT_EQ(run.out.rfind(line, 0), 0u) << args << "\n" << run.out;
    }
}

}  // namespace
