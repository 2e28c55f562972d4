/*
 * Checks how the command line's race settings are refused, stored and used, by running the game
 * and reading its output and then its preference store. Bad values must end with status 2 and one
 * fixed line. Good ones must show up in the log and remain in the data directory after the exit.
 * The store is reached through static calls, so a test opens it once its runs are over and closes
 * it before another test can open a different directory.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/store/PreferenceStore.h"
#include "tests/e2e/DustbowlProcess.h"
#include "tests/support/TempDir.h"

namespace {

using eng::PreferenceStore;
using test::RunDustbowl;

struct Refusal {
    const char* args;
    const char* message;
};

TEST(RaceCommandLine, BadRaceSettingsExitTwoWithOneClearLine) {
    // The strings up to the table are the exact lines expected, so a new race type or vehicle, or
    // a changed limit, has to be entered here too.
    const std::string types =
        "--race-type needs one of Circuit, LapKnockout, TimeTrial, SpeedTrap, Checkpoints, Elimination, "
        "Drift";
    const std::string laps = "--laps needs a whole number from 1 to 1000";
    const std::string opponents = "--opponents needs a whole number from 0 to 7";
    const std::string vehicle =
        "--vehicle needs one of Buggy0, Buggy1, Buggy2, Buggy3, Buggy4, Buggy5, Motorbike";
    const std::string scene =
        "--race-type, --laps, --opponents and --vehicle need --scene \"Track # 1\" ... \"Track # 10\"";
    // The rows sit just outside what is accepted: laps 0 and 1001 around 1 to 1000, opponents -1
    // and 8 around 0 to 7, Buggy6 after Buggy5. Lower-case circuit and motorbike show that names
    // must match in case. In the third row the word after --race-type is another option, which
    // must not pass as a race type.
    const std::pair<const char*, std::string> cases[] = {
        {"--scene 'Track # 3' --race-type circuit", types},
        {"--scene 'Track # 3' --race-type", types},
        {"--race-type --scene 'Track # 3'", types},
        {"--scene 'Track # 3' --laps 0", laps},
        {"--scene 'Track # 3' --laps 1001", laps},
        {"--scene 'Track # 3' --laps x", laps},
        {"--scene 'Track # 3' --laps 2.5", laps},
        {"--scene 'Track # 3' --opponents -1", opponents},
        {"--scene 'Track # 3' --opponents 8", opponents},
        {"--scene 'Track # 3' --opponents x", opponents},
        {"--laps 2", scene},
        {"--scene 'Proving Ground' --opponents 3", scene},
        {"--scene 'Track # 3' --vehicle Tractor", vehicle},
        {"--scene 'Track # 3' --vehicle motorbike", vehicle},
        {"--scene 'Track # 3' --vehicle Buggy6", vehicle},
        {"--scene 'Track # 3' --vehicle", vehicle},
        {"--vehicle Motorbike", scene},
    };
    for (const auto& [args, message] : cases) {
        test::TempDir data;
        const auto run = RunDustbowl(std::string("--headless --seconds 0.1 ") + args + " --data-dir " +
                                         test::Quoted(data.path().string()),
                                     true);
        EXPECT_EQ(run.status, 2) << args << "\n" << run.out;
        // The prefix and the line break pin the message down from start to end, so extra words on
        // that line would fail. Other lines may surround it.
        EXPECT_NE(run.out.find("dustbowl: " + message + "\n"), std::string::npos) << args << "\n" << run.out;
    }
}

TEST(RaceCommandLine, AGoodLineStoresTheRaceBeforeTheTrackIsBuilt) {
    test::TempDir data;
    // The run has to be long enough for the countdown to reach its end, since "Countdown: GO!" is
    // looked for below. The log counts the player among the racers, so 5 opponents appear as 6.
    const auto run = RunDustbowl(
        "--headless --seconds 7.5 --scene 'Track # 3' --race-type Elimination --laps 2 "
        "--opponents 5 --data-dir " +
            test::Quoted(data.path().string()),
        true);
    ASSERT_EQ(run.status, 0) << run.out;
    // The track's race read them as it woke, and its countdown ran.
    for (const char* line :
         {"Loading Race Type : Elimination", "Loading Laps : 2", "Loading Racers : 6", "Countdown: GO!"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
    EXPECT_EQ(run.out.find("[warning]"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("[error]"), std::string::npos) << run.out;
    // Opened after the game has exited, so the values come from what it saved, not from this
    // process. If opening fails the test stops here, before any value is read.
    ASSERT_TRUE(PreferenceStore::Open(data.path()));
    EXPECT_EQ(PreferenceStore::GetString("Mode"), "Race");
    EXPECT_TRUE(PreferenceStore::HasKey("PlayerVehicle"));
    EXPECT_EQ(PreferenceStore::GetString("RaceType"), "Elimination");
    EXPECT_EQ(PreferenceStore::GetInt("Laps"), 2);
    EXPECT_EQ(PreferenceStore::GetInt("Opponents"), 5);
    PreferenceStore::Close();
}

TEST(RaceCommandLine, TheMotorbikeRacesInEveryRaceTypeAgainstTrucks) {
    for (const char* type : {"Circuit", "LapKnockout", "TimeTrial", "SpeedTrap", "Checkpoints", "Elimination", "Drift"}) {
        // The directory is made inside the loop because settings persist in it. A shared one would
        // let the race type of one pass reach the next.
        test::TempDir data;
        const auto run = RunDustbowl(std::string("--headless --seconds 8 --scene 'Track # 2' --opponents 3 ") +
                                         "--vehicle Motorbike --race-type " + type + " --data-dir " +
                                         test::Quoted(data.path().string()),
                                     true);
        ASSERT_EQ(run.status, 0) << type << "\n" << run.out;
        EXPECT_NE(run.out.find("Player vehicle : Motorbike"), std::string::npos) << type << "\n" << run.out;
        EXPECT_EQ(run.out.find("[warning]"), std::string::npos) << type << "\n" << run.out;
        EXPECT_EQ(run.out.find("[error]"), std::string::npos) << type << "\n" << run.out;
    }
}

TEST(RaceCommandLine, ATrackAloneIsARaceAndKeepsTheStoredSettings) {
    test::TempDir data;
    // Both runs below use this one directory, which is what lets the second find the settings of
    // the first. The leading space lets it be appended to any argument string.
    const std::string dir = " --data-dir " + test::Quoted(data.path().string());
    ASSERT_EQ(RunDustbowl("--headless --seconds 0.1 --scene 'Track # 1' --laps 4" + dir).status, 0);
    ASSERT_EQ(RunDustbowl("--headless --seconds 0.1 --scene 'Track # 2'" + dir).status, 0);
    ASSERT_TRUE(PreferenceStore::Open(data.path()));
    EXPECT_EQ(PreferenceStore::GetString("Mode"), "Race");
    EXPECT_EQ(PreferenceStore::GetInt("Laps"), 4) << "the second run named no laps";
    // Neither run named a race type, so the key must be absent. Storing a default would look the
    // same as a choice the player had made.
    EXPECT_FALSE(PreferenceStore::HasKey("RaceType"));
    PreferenceStore::Close();
}

}  // namespace
