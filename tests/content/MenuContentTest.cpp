/*
 * Checks the menu's tables of tracks, trucks, paints and rims as plain data, without opening a
 * menu. The fixture registers scenes, materials and menu content before each test body, so the
 * tests can ask the static content functions straight away. Each test then compares a table with a
 * second source that must agree with it: the registered scene names, the filled catalogue, the
 * truck statistics, or the store keys the names would be saved under.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/Scenes.h"
#include "content/catalogue/Catalogue.h"
#include "content/kit/ContentMaterials.h"
#include "content/menu/MenuContent.h"
#include "content/trucks/TruckStats.h"
#include "engine/core/SceneManager.h"
#include "engine/render/GpuResource.h"
#include "game/profile/SaveUserData.h"
#include "tests/support/EngineTest.h"

namespace {

// The renderer's list of released GPU ids must outlive the interface's static atlases.
const bool gpuReleaseListFirst = [] {
    // Static objects are destroyed in the reverse order of their construction. Touching the list
    // here, during static initialisation, gets it built before a test asks for an atlas, so it is
    // still there when the atlases let go of their GPU ids at exit.
    std::vector<uint64_t> none;
    eng::GpuResource::TakeReleased(none);
    return true;
}();

class MenuContentTest : public test::EngineTest {
protected:
    MenuContentTest() {
        content::RegisterScenes();
        content::ContentMaterials::Register();
        content::MenuContent::Register();
    }
};

TEST_F(MenuContentTest, EighteenEntriesTracksThenTheFreeDriveThenArenasEachARealScene) {
    const std::vector<game::MenuTrack> tracks = content::MenuContent::Tracks();
    ASSERT_EQ(tracks.size(), 18u);
    const std::vector<std::string> scenes = eng::SceneManager::RegisteredNames();
    const std::set<std::string> registered(scenes.begin(), scenes.end());
    std::set<std::string> names;
    for (size_t i = 0; i < tracks.size(); ++i) {
        // The index decides the kind of entry: 0 to 9 are tracks, 10 is the free drive and 11 to
        // 17 are arenas. Arena numbers restart at zero, so entry 11 is "Durby Mode0" with levelInt
        // 0 and entry 17 is "Durby Mode6".
        const game::MenuTrack& t = tracks[i];
        EXPECT_TRUE(registered.count(eng::SceneManager::Resolve(t.sceneName))) << t.sceneName;
        EXPECT_TRUE(names.insert(t.name).second) << "one unlock key per entry: " << t.name;
        if (i < 10) {
            EXPECT_EQ(t.sceneName, "Track # " + std::to_string(i + 1));
            EXPECT_EQ(t.levelName, std::to_string(i + 1));
            EXPECT_NE(t.image, nullptr) << "a track has its picture";
            EXPECT_NE(t.trackLength.find(" km"), std::string::npos) << t.trackLength;
        } else if (i == 10) {
            EXPECT_EQ(t.sceneName, "Free Mode");
        } else {
            EXPECT_EQ(t.sceneName, "Durby Mode" + std::to_string(i - 11));
            EXPECT_EQ(t.levelInt, static_cast<int>(i - 11));
            EXPECT_GT(t.reward, 0);
        }
        // Open from the start are entries 0, 1, 10 and 11. An entry that is locked must cost
        // something, or it could be had for nothing.
        EXPECT_EQ(t.unlocked, i <= 1 || i == 10 || i == 11) << i;
        if (!t.unlocked) {
            EXPECT_GT(t.price, 0) << i;
        }
    }
}

TEST_F(MenuContentTest, SixTrucksInCatalogueOrderWithItsPricesAndBarsFromTheirStats) {
    game::SaveUserData catalogue;
    content::FillCatalogue(catalogue);
    const std::vector<game::MenuVehicle> vehicles = content::MenuContent::Vehicles();
    ASSERT_EQ(vehicles.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        const game::MenuVehicle& v = vehicles[static_cast<size_t>(i)];
        const content::TruckStats& s = content::TruckStats::ForIndex(i);
        EXPECT_EQ(v.resourceName, "Buggy" + std::to_string(i));
        // The menu keeps the bare name while the catalogue keeps the whole path, so the prefix is
        // put back before the two are compared.
        EXPECT_EQ("PlayerVehicles/" + v.resourceName, catalogue.carPrefabs[static_cast<size_t>(i)]);
        EXPECT_EQ(v.price, catalogue.carPrices[static_cast<size_t>(i)]);
        EXPECT_EQ(v.unlocked, i == 0);
        EXPECT_FLOAT_EQ(v.speed, s.SpeedBar());
        EXPECT_FLOAT_EQ(v.acceleration, s.AccelerationBar());
        EXPECT_FLOAT_EQ(v.handling, s.HandlingBar());
        EXPECT_FLOAT_EQ(v.braking, s.BrakingBar());
    }
    // Braking rises with the tyres' grip.
    EXPECT_GT(vehicles[3].braking, vehicles[0].braking);
    EXPECT_GT(vehicles[0].braking, vehicles[4].braking);
}

TEST_F(MenuContentTest, EveryPaintAndRimHasATextureForEveryTruck) {
    for (const auto& list : {content::MenuContent::BodyColors(), content::MenuContent::Rims()}) {
        ASSERT_EQ(list.size(), 6u);
        for (size_t k = 0; k < list.size(); ++k) {
            EXPECT_EQ(list[k].ID, static_cast<int>(k));
            // An assertion rather than an expectation, because the loop below would pass on an
            // empty list.
            ASSERT_EQ(list[k].visualUpgrade.size(), 6u) << list[k].name;
            for (const game::BodyColorAndRims& e : list[k].visualUpgrade) EXPECT_NE(e.texture, nullptr) << list[k].name;
        }
        EXPECT_EQ(list[0].price, 0) << "the starter look is free";
    }
}

TEST_F(MenuContentTest, NoMenuNameSharesAStoreKeyAndTheCheckFindsOnesThatWould) {
    std::vector<game::MenuVehicle> vehicles = content::MenuContent::Vehicles();
    std::vector<game::MenuTrack> tracks = content::MenuContent::Tracks();
    EXPECT_TRUE(content::MenuContent::KeyClashes(vehicles, tracks).empty());
    // Three clashes are planted: a truck and a track take names the store already uses, and an
    // arena takes a truck's name. The expected list has the truck's clash before the tracks' and
    // names the shared one once, not once for each owner.
    vehicles[0].name = "Currency";
    tracks[3].name = "2 Fast";
    tracks[12].name = vehicles[1].name;
    const std::vector<std::string> clashes = content::MenuContent::KeyClashes(vehicles, tracks);
    EXPECT_EQ(clashes, (std::vector<std::string>{"Currency", "2 Fast", vehicles[1].name}));
}

}  // namespace
