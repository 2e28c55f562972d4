/*
 * Follows the menu from a chosen track to a running race, checking the preference keys a start
 * writes and the scene that is active afterwards. A typical test loads the menu through the
 * fixture, sets the static track index, opens the track screen and starts the race, then runs
 * simulated time past the half-second wait. Keys are read straight after the press, the scene only
 * once the wait is over. The track list and index are static, so they are still readable when the
 * menu object is gone.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/game/menu/MenuFixture.h"

namespace {

using game::MenuManager;
using eng::PreferenceStore;

class MenuRaceStartTest : public menutest::MenuFixture {
protected:
    std::string Active() { return eng::SceneManager::GetActiveScene().name(); }
};

TEST_F(MenuRaceStartTest, PlayWritesTheRaceKeysAndLoadsTheTrackHalfASecondLater) {
    // The stale value makes the later check on "Mode" meaningful: it passes only if Play
    // overwrites the key.
    PreferenceStore::SetString("Mode", "Derby");  // left by an earlier derby
    LoadMenu();
    menu->VehicleSelect();
    for (int i = 0; i < 3; ++i) menu->NextArrow();
    MenuManager::trackIndex = 1;
    menu->TrackSelect();
    menu->Play();
    EXPECT_EQ(menu->state, MenuManager::State::Loading);
    EXPECT_EQ(PreferenceStore::GetString("PlayerVehicle"), "Buggy3");
    EXPECT_EQ(PreferenceStore::GetString("RaceType"), "Circuit");
    EXPECT_EQ(PreferenceStore::GetString("AiDifficulty"), "Meduim");
    EXPECT_EQ(PreferenceStore::GetInt("Opponents"), 4);
    EXPECT_EQ(PreferenceStore::GetInt("Laps"), 3);
    EXPECT_EQ(PreferenceStore::GetInt("LevelInt"), 1);
    EXPECT_EQ(PreferenceStore::GetString("Mode"), "Race");

    // 0.46 s stops just short of the half second, and the further 0.2 s brings the total to 0.66
    // s, past it.
    RunSeconds(0.46);
    EXPECT_EQ(Active(), "Main Menu") << "not before the half second";
    RunSeconds(0.2);
    EXPECT_EQ(Active(), "Track # 2");
}

TEST_F(MenuRaceStartTest, ADoublePressLoadsOnce) {
    LoadMenu();
    MenuManager::trackIndex = 1;
    menu->TrackSelect();
    // Taken after the menu is up, so earlier loads don't count.
    const uint64_t loads = engine.stats().sceneLoads;
    menu->Play();
    // The second press at 0.3 s lands inside the first one's wait. Running on to 1.3 s would also
    // catch a load due at 0.8 s from that second press.
    RunSeconds(0.3);
    menu->Play();
    RunSeconds(1.0);
    EXPECT_EQ(Active(), "Track # 2");
    EXPECT_EQ(engine.stats().sceneLoads, loads + 1);
}

TEST_F(MenuRaceStartTest, AnArenaStartsADerbyWithItsLevelNumber) {
    LoadMenu();
    MenuManager::trackIndex = 11;
    menu->TrackSelect();
    menu->Play();
    EXPECT_EQ(PreferenceStore::GetString("Mode"), "Derby");
    EXPECT_EQ(PreferenceStore::GetInt("LevelInt"), MenuManager::menuTracks[11].levelInt);
    RunSeconds(0.6);
    EXPECT_EQ(Active(), "Durby Mode0");
}

TEST_F(MenuRaceStartTest, TheFreeDrivesRaceButtonStartsFreeModeWithoutALevelNumber) {
    LoadMenu();
    MenuManager::trackIndex = 10;
    menu->TrackSelect();
    menu->StartShownTrack();
    EXPECT_EQ(PreferenceStore::GetString("Mode"), "Free Mode");
    EXPECT_EQ(MenuManager::trackIndex, 10);
    // HasKey tells a key that was never written from one that holds 0, which GetInt alone could
    // not.
    EXPECT_FALSE(PreferenceStore::HasKey("LevelInt"));
    EXPECT_EQ(PreferenceStore::GetString("PlayerVehicle"), "Buggy0");
    RunSeconds(0.6);
    EXPECT_EQ(Active(), "Free Mode");
}

TEST_F(MenuRaceStartTest, ChoosingATruckStoresItAndMakesItTheProfilesTruck) {
    LoadMenu();
    menu->VehicleSelect();
    menu->NextArrow();
    menu->NextArrow();
    menu->ChooseVehicle();
    EXPECT_EQ(PreferenceStore::GetInt("SelectedVehicle"), 2);
    EXPECT_EQ(game::SaveUserData::instance->getSelectedCar(), 2);
    menu->Back();
    EXPECT_EQ(menu->vehicleIndex, 2);
}

TEST_F(MenuRaceStartTest, TheTrackListAndIndexOutliveTheMenuForTheRace) {
    LoadMenu();
    MenuManager::trackIndex = 1;
    menu->TrackSelect();
    menu->Play();
    RunSeconds(0.7);
    ASSERT_EQ(Active(), "Track # 2");
    EXPECT_EQ(MenuManager::instance, nullptr);
    ASSERT_NE(MenuManager::SelectedTrack(), nullptr);
    EXPECT_EQ(MenuManager::menuTracks[MenuManager::trackIndex].levelName, "2");
    EXPECT_EQ(MenuManager::SelectedTrack()->image, nullptr) << "no picture outlives the menu";
    ASSERT_TRUE(game::RaceLinks::selectedLevelName);
    EXPECT_EQ(game::RaceLinks::selectedLevelName(), "2");
    // 99 stands for an index outside the list: the name lookup has to answer with an empty string.
    MenuManager::trackIndex = 99;
    EXPECT_EQ(game::RaceLinks::selectedLevelName(), "");
}

TEST_F(MenuRaceStartTest, AMenuWithoutTrucksStartsTheRaceWithoutChoosingOne) {
    LoadMenu({.vehicles = 0});
    MenuManager::trackIndex = 1;
    menu->TrackSelect();
    menu->Play();
    EXPECT_FALSE(PreferenceStore::HasKey("PlayerVehicle"));
    EXPECT_EQ(PreferenceStore::GetInt("Laps"), 3);
    RunSeconds(0.6);
    EXPECT_EQ(Active(), "Track # 2");
}

}  // namespace
