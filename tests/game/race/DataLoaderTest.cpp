/*
 * Checks how RaceManager takes over the race choices kept in the preference store, and what
 * RacePreferences writes there. A test stores its keys first and then loads a scene with
 * loadRacePreferences set, since the values are read during loading. Looking at the manager before
 * any frame runs shows the values as loaded; after one frame they have been cut to what the grid
 * allows. The profile fixture adds a catalogue, which is needed to turn a selected truck index
 * into a vehicle.
 */
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "content/catalogue/Catalogue.h"
#include "engine/core/Log.h"
#include "game/profile/SaveUserData.h"
#include "game/race/RacePreferences.h"
#include "tests/game/race/ManagerFixture.h"

using eng::PreferenceStore;
using game::RaceManager;

namespace {

class DataLoaderTest : public managertest::ManagerFixture {
protected:
    // A race scene that loads the stored choices, held on its grid (nothing spawns before the check).
    RaceManager& LoadWithPreferences() {
        managertest::SceneOptions o;
        // Eight grid slots, which is the limit that a huge opponent count is later cut to.
        o.slots = 8;
        o.settings = [](RaceManager& m) { m.loadRacePreferences = true; };
        return LoadRace(o);
    }
};

// One row of the table: store writes the preferences, check looks at the manager after loading,
// and the last two fields give the expected log line and number of warnings. name appears in the
// failure trace.
struct KeyCase {
    const char* name;
    std::function<void()> store;
    std::function<void(const RaceManager&)> check;
    const char* line;  // expected log line, "" for none of the loader's
    int warnings;
};

// Each row loads a new scene from a store holding only its own keys, then compares the manager and
// the log. No frame runs in between, so the values are still as loaded.
TEST_F(DataLoaderTest, EachStoredKeyReachesTheManager) {
    using S = PreferenceStore;
    // Opponents leaves out the player, so 0 gives one racer, and INT_MAX stays INT_MAX where
    // adding one would overflow. Both Meduim and Medium are accepted and logged under the
    // enumerator's spelling. Names are case-sensitive: "easy" and "circuit" leave the default and
    // log nothing. An empty race type, or one stored as a number, does log a warning.
    const KeyCase cases[] = {
        {"no keys", [] {},
         [](const RaceManager& m) {
             // With nothing stored the manager keeps the values it had before loading.
             EXPECT_EQ(m.totalLaps, 3);
             EXPECT_EQ(m.totalRacers, 4);
             EXPECT_EQ(m.playerName, "You");
             EXPECT_EQ(m.raceType, RaceManager::RaceType::Circuit);
         },
         "", 0},
        {"opponents 0", [] { S::SetInt("Opponents", 0); },
         [](const RaceManager& m) { EXPECT_EQ(m.totalRacers, 1); }, "Loading Racers : 1", 0},
        {"opponents max", [] { S::SetInt("Opponents", INT_MAX); },
         [](const RaceManager& m) { EXPECT_EQ(m.totalRacers, INT_MAX); }, "Loading Racers : 2147483647", 0},
        {"laps 5000", [] { S::SetInt("Laps", 5000); },
         [](const RaceManager& m) { EXPECT_EQ(m.totalLaps, 5000); }, "Loading Laps : 5000", 0},
        {"difficulty Meduim", [] { S::SetString("AiDifficulty", "Meduim"); },
         [](const RaceManager& m) { EXPECT_EQ(m.aiDifficulty, game::AiDifficulty::Meduim); },
         "Loading AI Difficulty : Meduim", 0},
        {"difficulty Medium", [] { S::SetString("AiDifficulty", "Medium"); },
         [](const RaceManager& m) { EXPECT_EQ(m.aiDifficulty, game::AiDifficulty::Meduim); },
         "Loading AI Difficulty : Meduim", 0},
        {"difficulty Hard", [] { S::SetString("AiDifficulty", "Hard"); },
         [](const RaceManager& m) { EXPECT_EQ(m.aiDifficulty, game::AiDifficulty::Hard); },
         "Loading AI Difficulty : Hard", 0},
        {"difficulty Custom", [] { S::SetString("AiDifficulty", "Custom"); },
         [](const RaceManager& m) { EXPECT_EQ(m.aiDifficulty, game::AiDifficulty::Custom); }, "", 0},
        {"difficulty easy", [] { S::SetString("AiDifficulty", "easy"); },
         [](const RaceManager& m) { EXPECT_EQ(m.aiDifficulty, game::AiDifficulty::Custom); }, "", 0},
        {"race type circuit", [] { S::SetString("RaceType", "circuit"); },
         [](const RaceManager& m) { EXPECT_EQ(m.raceType, RaceManager::RaceType::Circuit); }, "", 0},
        {"race type empty", [] { S::SetString("RaceType", ""); },
         [](const RaceManager& m) { EXPECT_EQ(m.raceType, RaceManager::RaceType::Circuit); },
         "Race type was not loaded", 1},
        {"race type stored as a number", [] { S::SetInt("RaceType", 5); },
         [](const RaceManager& m) { EXPECT_EQ(m.raceType, RaceManager::RaceType::Circuit); },
         "Race type was not loaded", 1},
        {"race type Elimination", [] { S::SetString("RaceType", "Elimination"); },
         [](const RaceManager& m) { EXPECT_EQ(m.raceType, RaceManager::RaceType::Elimination); },
         "Loading Race Type : Elimination", 0},
        {"name empty", [] { S::SetString("PlayerName", ""); },
         [](const RaceManager& m) { EXPECT_EQ(m.playerName, "You"); }, "", 0},
        {"name Ana", [] { S::SetString("PlayerName", "Ana"); },
         [](const RaceManager& m) { EXPECT_EQ(m.playerName, "Ana"); }, "Loading Player Name : Ana", 0},
        {"vehicle without a profile", [] { S::SetString("PlayerVehicle", "whatever"); },
         [](const RaceManager& m) { EXPECT_EQ(m.playerCar.get(), eng::Resources::Load("Test/Player")); },
         "Loading Player Vehicle : whatever", 1},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the keys of earlier rows would still be there and add log lines of their
        // own.
        PreferenceStore::DeleteAll();
        c.store();
        // Has to exist before the scene loads, because the loader writes its lines during loading.
        eng::LogCapture log;
        RaceManager& m = LoadWithPreferences();
        c.check(m);
        int loaderLines = 0;
        // rfind with position 0 tests whether the line starts with the text. Only the loader's own
        // lines are counted, so output from the rest of the scene does not matter here.
        for (const auto& l : log.lines())
            if (l.text.rfind("Loading ", 0) == 0 || l.text == "Race type was not loaded") ++loaderLines;
        // Exactly one line where the row names one, so a key that was not stored must not be
        // reported as loaded.
        EXPECT_EQ(loaderLines, std::string(c.line).empty() ? 0 : 1);
        if (*c.line) {
            EXPECT_TRUE(log.contains(c.line));
        }
        // Counts warnings from the whole scene, not just the loader's lines. The row for a vehicle
        // without a profile relies on this: its line is an ordinary one and the warning comes on
        // top.
        EXPECT_EQ(log.countOf(eng::LogLevel::Warning), c.warnings);
    }
}

TEST_F(DataLoaderTest, TheLapsAreBoundOnlyWhenTheGridIsBuilt) {
    PreferenceStore::SetInt("Laps", 5000);
    RaceManager& m = LoadWithPreferences();
    // Loading takes the number as it is; the limit of 1000 applies only once a frame has run.
    EXPECT_EQ(m.totalLaps, 5000);
    RunFrames(1);
    EXPECT_EQ(m.totalLaps, 1000);
}

TEST_F(DataLoaderTest, AHugeOpponentCountIsCutToTheGrid) {
    PreferenceStore::SetInt("Opponents", INT_MAX);
    RaceManager& m = LoadWithPreferences();
    RunFrames(1);
    // The racer count itself is lowered to the eight slots, so it agrees with the number of racers
    // actually spawned.
    EXPECT_EQ(m.totalRacers, 8);
    EXPECT_EQ(Racers().size(), 8u);
}

class DataLoaderProfileTest : public DataLoaderTest {
protected:
    DataLoaderProfileTest() { content::RegisterScenes(); }
    RaceManager& LoadWithProfile() {
        managertest::SceneOptions o;
        o.slots = 8;
        // The catalogue is filled while the scene is built, not after LoadRace returns, because
        // the loader needs it to look up the selected truck.
        o.first = [] {
            content::FillCatalogue(
                *eng::GameObject::Create("SaveUserData")->AddComponent<game::SaveUserData>());
        };
        o.settings = [](RaceManager& m) {
            m.loadRacePreferences = true;
            m.showStartingGrid = true;
        };
        return LoadRace(o);
    }
};

TEST_F(DataLoaderProfileTest, TheVehicleIsTheProfilesSelectedTruckWhateverTheStoredName) {
    // The stored name only decides that a vehicle is loaded and what the log says; the truck
    // itself comes from selectedCar.
    PreferenceStore::SetString("PlayerVehicle", "whatever");
    PreferenceStore::SetInt("selectedCar", 2);
    eng::LogCapture log;
    RaceManager& m = LoadWithProfile();
    EXPECT_TRUE(log.contains("Loading Player Vehicle : whatever"));
    EXPECT_EQ(m.playerCar.get(), eng::Resources::Load("PlayerVehicles/Buggy2"));
}

TEST_F(DataLoaderProfileTest, ASelectedTruckOutsideTheCatalogueKeepsTheScenesVehicle) {
    PreferenceStore::SetString("PlayerVehicle", "whatever");
    PreferenceStore::SetInt("selectedCar", 99);
    eng::LogCapture log;
    RaceManager& m = LoadWithProfile();
    // Index 99 is not clamped to the last truck, as a rim index would be. The vehicle set in the
    // scene stays, with a single warning.
    EXPECT_EQ(m.playerCar.get(), eng::Resources::Load("Test/Player"));
    EXPECT_TRUE(log.contains("Selected car 99 is not in the catalogue; keeping the scene's vehicle"));
    EXPECT_EQ(log.countOf(eng::LogLevel::Warning), 1);
}

TEST_F(DataLoaderProfileTest, TheCommandLinesWriterStoresWhatTheMenuWould) {
    // Loaded only so that a profile exists: the writer needs its catalogue to turn the selected
    // index into a vehicle name.
    RaceManager& m = LoadWithProfile();
    (void)m;
    // Clears what loading the scene has stored, so that the keys checked below can come only from
    // the writer. The selection is stored again afterwards because the writer reads it.
    PreferenceStore::DeleteAll();
    PreferenceStore::SetInt("selectedCar", 1);
    game::RacePreferences::WriteRaceStart(RaceManager::RaceType::Elimination, 2, std::nullopt);
    EXPECT_EQ(PreferenceStore::GetString("Mode"), "Race");
    EXPECT_EQ(PreferenceStore::GetString("PlayerVehicle"), "PlayerVehicles/Buggy1");
    EXPECT_EQ(PreferenceStore::GetString("RaceType"), "Elimination");
    EXPECT_EQ(PreferenceStore::GetInt("Laps"), 2);
    // No opponent count was passed, so the key is left out entirely, not written as 0.
    EXPECT_FALSE(PreferenceStore::HasKey("Opponents"));
}

}  // namespace
