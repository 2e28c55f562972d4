/*
 * Checks where racers get their display names, and how race times and race types turn into text.
 * The naming tests write a RacerNames.txt into a temporary asset directory with UseNames, load a
 * race, run one frame and read the names back from the racers' Statistics. UseNames has to come
 * before LoadRace so that the manager finds the test's list. The last two tests call static
 * functions of RaceManager and need no scene.
 */
#include <cmath>
#include <fstream>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "tests/game/race/ManagerFixture.h"

using game::RaceManager;

namespace {

// Racer names from a RacerNames file of our own, the game's assets put back afterwards.
class RaceManagerNamesTest : public managertest::ManagerFixture {
protected:
    // The asset directory is static state, so later tests would look for their files in the wrong
    // place without this. A destructor body runs before the members are destroyed, so the switch
    // back happens while the temporary directory still exists.
    ~RaceManagerNamesTest() override { eng::Resources::SetAssetDirectory(gameAssets); }
    // Null and an empty string are different cases: null switches to a directory without the file,
    // while "" writes a file with no names in it.
    void UseNames(const char* text) {
        if (text) {
            // Binary mode keeps the line ends exactly as the test wrote them on every platform.
            // The stream closes at the end of the block, so the text is on disk before a race is
            // loaded.
            std::ofstream out(assets.path() / "RacerNames.txt", std::ios::binary);
            out << text;
        }
        eng::Resources::SetAssetDirectory(assets.path());
    }
    std::vector<std::string> OpponentNames() const {
        std::vector<std::string> names;
        for (auto* r : Racers())
            if (!r->gameObject().CompareTag("Player")) names.push_back(r->racerDetails.racerName);
        return names;
    }
    // Initialised when the fixture is built, before UseNames can switch the directory, so it holds
    // the original path.
    const std::filesystem::path gameAssets = eng::Resources::assetDirectory();
    test::TempDir assets;
};

TEST_F(RaceManagerNamesTest, OpponentsDrawDistinctNamesFromTheList) {
    UseNames("A\nB\nC\n");
    RaceManager& m = LoadRace();
    RunFrames(1);
    const auto names = OpponentNames();
    // Three opponents draw from three names, so a name used twice would leave the set with fewer
    // than three entries. The empty list below shows that a drawn name is taken out.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), (std::set<std::string>{"A", "B", "C"}));
    EXPECT_TRUE(m.opponentNamesList.empty());
}

TEST_F(RaceManagerNamesTest, WindowsLineEndsAndBlankLinesGiveNoEmptyNames) {
    // Split at the newlines this gives "A\r", "\r", two blanks, "B\r" and "C". The carriage
    // returns must go, the blank lines must not count, and the last name needs no newline after
    // it.
    UseNames("A\r\n\r\n  \nB\r\nC");
    LoadRace();
    RunFrames(1);
    const auto names = OpponentNames();
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), (std::set<std::string>{"A", "B", "C"}));
}

TEST_F(RaceManagerNamesTest, AnEmptyListLeavesTheTrucksTheirOwnNames) {
    UseNames("");
    LoadRace();
    RunFrames(1);
    // With a start position of 0, rfind can match only at the beginning, so this is a prefix test.
    for (const std::string& name : OpponentNames()) EXPECT_EQ(name.rfind("Opponent", 0), 0u) << name;
}

TEST_F(RaceManagerNamesTest, AMissingListSaysWhereItBelongsAndTheTrucksKeepTheirNames) {
    UseNames(nullptr);
    eng::LogCapture log;
    LoadRace();
    RunFrames(1);
    EXPECT_TRUE(
        log.contains("Names not found! Please add a .txt file named 'RacerNames' with a list of names "
                     "to /Resources folder."));
    for (const std::string& name : OpponentNames()) EXPECT_EQ(name.rfind("Opponent", 0), 0u) << name;
}

TEST_F(RaceManagerNamesTest, ThePlayerIsYouOnAnObjectWithoutTheCloneMark) {
    UseNames("A\nB\nC\n");
    RaceManager& m = LoadRace();
    RunFrames(1);
    const game::Statistics* player = m.playerVehicle()->GetComponent<game::Statistics>();
    EXPECT_EQ(player->racerDetails.racerName, "You");
    EXPECT_EQ(m.playerVehicle()->name(), "Player");
    for (auto* r : Racers()) EXPECT_EQ(r->gameObject().name().find("(Clone)"), std::string::npos);
}

TEST_F(RaceManagerNamesTest, WithoutNamingThePlayerTheObjectNameShows) {
    UseNames("A\nB\nC\n");
    managertest::SceneOptions o;
    o.settings = [](RaceManager& m) { m.assignPlayerName = false; };
    RaceManager& m = LoadRace(o);
    RunFrames(1);
    EXPECT_EQ(m.playerVehicle()->GetComponent<game::Statistics>()->racerDetails.racerName, "Player");
}

struct TimeCase {
    float seconds;
    const char* text;
};

TEST(RaceManagerFormatTime, MinutesSecondsHundredthsAndNothingBelowZero) {
    // Fractions are cut, not rounded: 83.456 s is 1 min, 23 s and 45 hundredths, and 59.999 s
    // stays at 59:99. There is no hours field, so 3600 s reads as 60 minutes. Negative times and
    // NaN give zero.
    const TimeCase cases[] = {{83.456f, "01:23:45"}, {59.999f, "00:59:99"}, {3600.0f, "60:00:00"},
                              {0.0f, "00:00:00"},    {-5.0f, "00:00:00"},   {std::nanf(""), "00:00:00"}};
    for (const TimeCase& c : cases) EXPECT_EQ(RaceManager::FormatTime(c.seconds), c.text) << c.seconds;
}

TEST(RaceManagerRaceTypes, NamesReadBackOnlyInTheirOwnCase) {
    // Relies on the values running without gaps from 0 to Drift. A type added after Drift would
    // not be covered until this bound changes.
    for (int t = 0; t <= static_cast<int>(RaceManager::RaceType::Drift); ++t) {
        const auto type = static_cast<RaceManager::RaceType>(t);
        RaceManager::RaceType back{};
        EXPECT_TRUE(RaceManager::ParseRaceType(RaceManager::RaceTypeName(type), back));
        EXPECT_EQ(back, type);
    }
    RaceManager::RaceType out = RaceManager::RaceType::Drift;
    // The match is exact: a different case, a trailing blank, an empty string and an unknown word
    // are all refused.
    for (const char* bad : {"circuit", "", "Circuit ", "Knockout"})
        EXPECT_FALSE(RaceManager::ParseRaceType(bad, out));
    EXPECT_EQ(RaceManager::RaceTypeName(RaceManager::RaceType::LapKnockout), std::string("LapKnockout"));
}

}  // namespace
