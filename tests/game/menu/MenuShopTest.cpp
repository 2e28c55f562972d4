/*
 * Exercises everything the menu sells: trucks, tracks and paint, paid for with coins or, for
 * tracks, watched ads. Buy opens a prompt and gives its accept button an action, and only pressing
 * that button moves coins or ownership. Results are checked in three places that must agree: the
 * menu's own objects, PlayerData's balance and the preference store. Customising adds a preview
 * step, in which a selected item shows on the truck and sits in the cart until it is bought,
 * applied or dropped by going back.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/game/menu/MenuFixture.h"

namespace {

using game::MenuManager;
using game::PlayerData;
using State = game::MenuManager::State;
using eng::PreferenceStore;

class MenuShopTest : public menutest::MenuFixture {
protected:
    // The truck screen on truck 1 (4,000 coins) with this balance.
    void OnLockedTruck(int coins) {
        // The balance is stored before the menu loads, and the tests then find it in
        // PlayerData::currency.
        PreferenceStore::SetInt("Currency", coins);
        LoadMenu();
        menu->VehicleSelect();
        menu->NextArrow();
    }
};

TEST_F(MenuShopTest, BuyingATruckWithExactlyItsPriceLeavesNothingAndOwnsIt) {
    OnLockedTruck(4000);
    menu->Buy();
    EXPECT_EQ(Label(menu->promptTitle), "CONFIRM ACTION");
    EXPECT_EQ(Label(menu->promptText), "Do you really want to purchase this vehicle?");
    EXPECT_TRUE(Shown(menu->cancelButton));
    // Pressing the real button runs the action Buy attached to it, so the wiring is tested along
    // with the purchase.
    menu->acceptButton->Press();
    EXPECT_EQ(PlayerData::currency, 0);
    EXPECT_EQ(PreferenceStore::GetInt("Currency"), 0);
    EXPECT_TRUE(menu->menuVehicles[1].unlocked);
    // Ownership is stored under the item's own name, with 1 for owned, so renaming a truck would
    // lose sight of earlier purchases.
    EXPECT_EQ(PreferenceStore::GetInt(menu->menuVehicles[1].name), 1);
    EXPECT_EQ(game::SaveUserData::instance->checkCarAvailability(1), 1) << "the profile owns it too";
    EXPECT_FALSE(Active(menu->promptPanel));
    // The default of -1 keeps a missing key from being read as truck 0, so the check covers both
    // "never stored" and "stored as another truck".
    EXPECT_NE(PreferenceStore::GetInt("SelectedVehicle", -1), 1) << "buying does not choose it";
    EXPECT_TRUE(Shown(menu->selectVehicleButton));
}

TEST_F(MenuShopTest, OneCoinShortSaysSoAndAcceptingOnlyCloses) {
    // 3,999 is one below the price of 4,000, the largest balance that must still be refused.
    OnLockedTruck(3999);
    menu->Buy();
    EXPECT_EQ(Label(menu->promptTitle), "NOT ENOUGH CURRENCY");
    EXPECT_EQ(Label(menu->promptText), "You do not have enough currency to buy this vehicle");
    // With nothing to confirm there is nothing to cancel, so accept is the only button left and
    // must not charge.
    EXPECT_FALSE(Shown(menu->cancelButton));
    menu->acceptButton->Press();
    EXPECT_FALSE(Active(menu->promptPanel));
    EXPECT_EQ(PlayerData::currency, 3999);
    EXPECT_FALSE(menu->menuVehicles[1].unlocked);
}

TEST_F(MenuShopTest, PromptTextsForTracksAndTheCart) {
    PreferenceStore::SetInt("Currency", 100);
    LoadMenu();
    menu->TrackSelect();
    MenuManager::trackIndex = 2;
    // The index was changed directly, behind the open screen's back, so the screen is refreshed
    // before Buy is pressed.
    menu->UpdateUI();
    menu->Buy();
    EXPECT_EQ(Label(menu->promptText), "You do not have enough currency to buy this track");
    menu->ClosePromptPanel();
    // The balance becomes 100 + 100,000 = 100,100, the figure the price is taken from below.
    PlayerData::AddCurrency(100000);
    menu->Buy();
    EXPECT_EQ(Label(menu->promptText), "Do you really want to purchase this track?");
    menu->acceptButton->Press();
    EXPECT_TRUE(MenuManager::menuTracks[2].unlocked);
    EXPECT_EQ(PreferenceStore::GetInt(MenuManager::menuTracks[2].name), 1);
    EXPECT_EQ(PlayerData::currency, 100100 - MenuManager::menuTracks[2].price);

    menu->Back();
    menu->VehicleSelect();
    menu->Customize();
    menu->SelectColor(1);
    menu->Buy();
    EXPECT_EQ(Label(menu->promptText), "Do you really want to make this purchase?");
    menu->ClosePromptPanel();
    // Leaves exactly 10 coins whatever the track cost, too few for the colour, so the same cart
    // now brings up the refusal text.
    PlayerData::DeductCurrency(PlayerData::currency - 10);
    menu->SelectColor(1);
    menu->Buy();
    EXPECT_EQ(Label(menu->promptText), "You do not have enough currency to make this purchase");
}

TEST_F(MenuShopTest, EachBuyReplacesTheAcceptActionSoOneAcceptPaysOnce) {
    OnLockedTruck(10000);
    menu->Buy();
    menu->Buy();
    // If the second Buy added a listener instead of replacing the first, one press would pay twice
    // and leave 2,000 instead of 6,000.
    EXPECT_EQ(menu->acceptButton->onClick.listenerCount(), 1);
    menu->acceptButton->Press();
    EXPECT_EQ(PlayerData::currency, 6000);
}

TEST_F(MenuShopTest, ThreeWatchedAdsUnlockATrackNeedingThreeAndANewMenuStartsTheCountAgain) {
    LoadMenu();
    MenuManager::trackIndex = 4;
    menu->TrackSelect();
    ASSERT_EQ(MenuManager::menuTracks[4].ads, 3);
    menu->AcceptAdPrompt();
    menu->AcceptAdPrompt();
    // Two of the three ads are watched, so the track's own count goes from 3 to 1 and the label
    // follows it.
    EXPECT_EQ(MenuManager::menuTracks[4].ads, 1);
    EXPECT_EQ(Label(menu->itemAdsText), "1");

    LoadMenu();  // leaving and coming back
    MenuManager::trackIndex = 4;
    menu->TrackSelect();
    // A partly used count does not survive a reload: the two ads watched before are forgotten and
    // all three are needed again.
    EXPECT_EQ(MenuManager::menuTracks[4].ads, 3);
    for (int i = 0; i < 3; ++i) menu->AcceptAdPrompt();
    EXPECT_TRUE(MenuManager::menuTracks[4].unlocked);
    EXPECT_EQ(PreferenceStore::GetInt(MenuManager::menuTracks[4].name), 1);
    // The unlock also leaves the stored ad counter at zero, so nothing gathered here carries over
    // to another item.
    EXPECT_EQ(PreferenceStore::GetInt("Ads"), 0);
}

TEST_F(MenuShopTest, AnAdCountsEvenWhenTheStoreHadGatheredMore) {
    LoadMenu();
    MenuManager::trackIndex = 2;
    menu->TrackSelect();
    // The counter lives both in the store and in PlayerData, so both are set to the same value
    // before the ad is accepted.
    PreferenceStore::SetInt("Ads", 1);
    PlayerData::ads = 1;
    menu->AcceptAdPrompt();  // "Ads" is 2 now
    EXPECT_EQ(MenuManager::menuTracks[2].ads, 1);
}

TEST_F(MenuShopTest, BackFromAPreviewedLockedColourPutsThePaintBackAndEmptiesTheCart) {
    PreferenceStore::SetInt("Currency", 5000);
    LoadMenu();
    menu->VehicleSelect();
    menu->Customize();
    // Remembers the paint from before the preview, as Back must restore exactly this texture.
    auto before = menu->menuVehicles[0].vehicleBody->mainTexture();
    menu->SelectColor(1);
    // The preview changes the truck's real material before anything is paid, which is why leaving
    // has to undo it.
    EXPECT_EQ(menu->menuVehicles[0].vehicleBody->mainTexture(), menu->bodyColors[1].visualUpgrade[0].texture);
    EXPECT_EQ(menu->incartCr, 1000);
    EXPECT_TRUE(Shown(menu->buyButton));
    EXPECT_FALSE(Shown(menu->applyButton));
    EXPECT_EQ(Label(menu->itemPriceText), "1,000");
    menu->Back();
    EXPECT_EQ(menu->state, State::VehicleSelect);
    EXPECT_EQ(menu->menuVehicles[0].vehicleBody->mainTexture(), before);
    EXPECT_EQ(menu->incartCr, 0);
    // -1 means no colour is selected, since 0 is a valid colour index.
    EXPECT_EQ(menu->selectedColorID, -1);
}

TEST_F(MenuShopTest, ApplyShowsForOwnedItemsOnlyAndKeepsThem) {
    LoadMenu();
    menu->VehicleSelect();
    menu->Customize();
    EXPECT_EQ(Label(menu->bodyColors[0].priceText), "Owned") << "the free look is owned from the start";
    EXPECT_FALSE(Shown(menu->applyButton)) << "nothing selected";
    menu->SelectColor(0);  // free: owned as soon as applied, price 0 in the cart
    menu->SelectRim(0);
    EXPECT_EQ(menu->incartCr, 0);
    EXPECT_TRUE(Shown(menu->applyButton));
    EXPECT_FALSE(Shown(menu->buyButton));
    menu->ApplyCustomizationChanges();
    EXPECT_EQ(menu->state, State::VehicleSelect);
    // Paint keys end in the truck's name, so ownership and the current choice are kept per truck:
    // "BodyColor0" plus the name marks colour 0 as owned on this truck only.
    const std::string truck = menu->menuVehicles[0].name;
    EXPECT_EQ(PreferenceStore::GetInt("BodyColor0" + truck), 1);
    // Reading with a default of -1 matters here because the expected value is 0, which a missing
    // key would otherwise also give.
    EXPECT_EQ(PreferenceStore::GetInt("CurrentBodyColor" + truck, -1), 0);
    EXPECT_EQ(PreferenceStore::GetInt("CurrentRim" + truck, -1), 0);
    EXPECT_EQ(menu->menuVehicles[0].VehicleRims->mainTexture(), menu->rims[0].visualUpgrade[0].texture);

    menu->Customize();
    EXPECT_EQ(Label(menu->bodyColors[0].priceText), "Owned");
    // Applying the free colour must not mark its neighbour as owned, so colour 1 still shows its
    // price.
    EXPECT_EQ(Label(menu->bodyColors[1].priceText), "1,000");
}

TEST_F(MenuShopTest, BuyingTheCartPaysAppliesAndStoresTheNewPaint) {
    PreferenceStore::SetInt("Currency", 1500);
    LoadMenu();
    menu->VehicleSelect();
    menu->Customize();
    menu->SelectColor(1);
    menu->Buy();
    menu->acceptButton->Press();
    // 1,500 coins less the colour's 1,000 leaves 500.
    EXPECT_EQ(PlayerData::currency, 500);
    EXPECT_EQ(menu->state, State::VehicleSelect);
    EXPECT_EQ(menu->menuVehicles[0].vehicleBody->mainTexture(), menu->bodyColors[1].visualUpgrade[0].texture);
    EXPECT_EQ(PreferenceStore::GetInt("CurrentBodyColor" + menu->menuVehicles[0].name, -1), 1);

    // The next menu paints the truck from the store.
    LoadMenu();
    EXPECT_EQ(menu->menuVehicles[0].vehicleBody->mainTexture(), menu->bodyColors[1].visualUpgrade[0].texture);
}

TEST_F(MenuShopTest, AMissingPerTruckTextureLogsTheLineAndStillStoresOwnership) {
    LoadMenu();
    // Emptying the list leaves no texture at index 0, the one the call below asks for.
    menu->bodyColors[1].visualUpgrade.resize(0);
    // The log count is a running total, so the check compares against the value from just before
    // the call.
    const uint64_t errors = eng::Log::count(eng::LogLevel::Error);
    menu->ApplyColorCustomization(1, 0);
    EXPECT_EQ(eng::Log::count(eng::LogLevel::Error), errors + 1);
    EXPECT_EQ(PreferenceStore::GetInt("BodyColor1" + menu->menuVehicles[0].name), 1);
    EXPECT_EQ(PreferenceStore::GetInt("CurrentBodyColor" + menu->menuVehicles[0].name, -1), 1);
}

TEST_F(MenuShopTest, ATruckWithoutABodyMaterialIgnoresColours) {
    LoadMenu();
    // Cleared before customising opens, so selecting a colour finds no material to paint and must
    // leave both selection and cart untouched.
    menu->menuVehicles[0].vehicleBody = nullptr;
    menu->VehicleSelect();
    menu->Customize();
    menu->SelectColor(1);
    EXPECT_EQ(menu->selectedColorID, -1);
    EXPECT_EQ(menu->incartCr, 0);
}

}  // namespace
