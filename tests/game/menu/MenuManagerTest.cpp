/*
 * Calls MenuManager's button handlers directly and compares its state, panels, labels and focus
 * with what each screen should show. Tests start with LoadMenu, after writing any preferences the
 * menu should find at start-up. Handlers take effect at once, while key presses, the stat bars and
 * the coin label need frames to run. Several tests walk a table of rows that set the menu's fields
 * directly, so a row does not depend on the one before. The last two tests add a camera and turn a
 * truck with the mouse.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/input/InputDriver.h"
#include "engine/ui/EventSystem.h"
#include "tests/game/menu/MenuFixture.h"

namespace {

using game::MenuManager;
using State = game::MenuManager::State;
using eng::PreferenceStore;

class MenuManagerTest : public menutest::MenuFixture {};

TEST_F(MenuManagerTest, AVehicleFreeInTheSceneIsStoredUnlockedAndStaysSoWhenTheSceneNoLongerSaysIt) {
    LoadMenu();
    // The unlocked flag is stored under the vehicle's own name, so loading the menu must have
    // written a 1 for the free truck.
    EXPECT_EQ(PreferenceStore::GetInt(menu->menuVehicles[0].name), 1);
    EXPECT_TRUE(menu->menuVehicles[0].unlocked);
    EXPECT_FALSE(menu->menuVehicles[1].unlocked);

    // The next build's data no longer frees it: the store keeps it unlocked.
    menu->menuVehicles[0].unlocked = false;
    // Here the data flows the other way: the flag is false in memory, and the stored 1 has to turn
    // it true again.
    menu->CheckForUnlockedVehiclesAndTracks();
    EXPECT_TRUE(menu->menuVehicles[0].unlocked);
}

TEST_F(MenuManagerTest, AStoredVehicleIndexOutsideTheListIsIgnored) {
    // With six trucks the valid indices are 0 to 5. The value is written before LoadMenu because
    // the menu reads it while starting.
    PreferenceStore::SetInt("SelectedVehicle", 9);
    LoadMenu();
    EXPECT_EQ(menu->vehicleIndex, 0);
    EXPECT_TRUE(menu->menuVehicles[0].vehicle->activeSelf());
}

TEST_F(MenuManagerTest, VehicleArrowsWrapBothWaysShowOnlyTheNewTruckAndKeepTheTurn) {
    LoadMenu();
    menu->VehicleSelect();
    // A turn of 40 degrees that no truck has by chance, to be found again on the next truck shown.
    menu->menuVehicles[0].vehicle->transform().SetLocalEulerAngles({0, 40, 0});
    // Going back from index 0 wraps to 5, the last of six, and the next arrow wraps from 5 to 0
    // again.
    menu->PreviousArrow();
    EXPECT_EQ(menu->vehicleIndex, 5);
    EXPECT_NEAR(menu->menuVehicles[5].vehicle->transform().localEulerAngles().y, 40.0f, 0.01f);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(menu->menuVehicles[i].vehicle->activeSelf(), i == 5) << i;
    menu->NextArrow();
    EXPECT_EQ(menu->vehicleIndex, 0);
    EXPECT_EQ(menu->prevVehicleIndex, 5);
}

TEST_F(MenuManagerTest, TrackArrowsStopAtTheFreeDriveAndTheLastArenaAndWrapBackwardsFromTheFirst) {
    LoadMenu();
    menu->TrackSelect();
    ASSERT_EQ(MenuManager::menuTracks.size(), 18u);
    struct Row {
        int from;
        bool next;
        int to;
    };
    // Each row is start, direction, result. Going forward stops at 10 and at 17, the last of the
    // 18 entries. Going back does not stop at 10: 11 leads to 10, and 0 wraps to 17. With the
    // arrows, the way into 11 to 17 is therefore backwards from 0.
    for (Row r : {Row{10, true, 10}, Row{0, false, 17}, Row{17, true, 17}, Row{16, true, 17}, Row{9, true, 10},
                  Row{11, false, 10}, Row{3, true, 4}}) {
        MenuManager::trackIndex = r.from;
        r.next ? menu->NextArrow() : menu->PreviousArrow();
        EXPECT_EQ(MenuManager::trackIndex, r.to) << r.from << (r.next ? " next" : " previous");
    }
}

TEST_F(MenuManagerTest, AdjustersClampAtTheirEnds) {
    LoadMenu();
    menu->TrackSelect();
    // Refers into the static track list, so the list must not be resized while the rows below use
    // it. The fixture has set trackIndex to 0, which makes this the entry the adjusters change.
    game::MenuTrack& t = MenuManager::menuTracks[0];
    struct Row {
        const char* what;
        std::function<void()> set, adjust;
        std::function<int()> read;
        int want;
    };
    // Each row puts a value at one end, steps past it and reads the result. Laps stay within 1 to
    // 1000 and opponents within 0 to 5. Race type and difficulty are set through the menu's index
    // but read from the track, so these rows also check that the index is carried over: 7 stays
    // Drift, 1 stays Circuit and 4 stays Hard.
    const Row rows[] = {
        {"laps 1 - 1", [&] { t.laps = 1; }, [&] { menu->AdjustLaps(-1); }, [&] { return t.laps; }, 1},
        {"laps 1000 + 1", [&] { t.laps = 1000; }, [&] { menu->AdjustLaps(1); }, [&] { return t.laps; }, 1000},
        {"opponents 5 + 1", [&] { t.aiCount = 5; }, [&] { menu->AdjustAiCount(1); }, [&] { return t.aiCount; }, 5},
        {"opponents 0 - 1", [&] { t.aiCount = 0; }, [&] { menu->AdjustAiCount(-1); }, [&] { return t.aiCount; }, 0},
        {"race type 7 + 1", [&] { menu->raceTypeIndex = 7; }, [&] { menu->AdjustRaceType(1); },
         [&] { return static_cast<int>(t.raceType); }, static_cast<int>(game::RaceManager::RaceType::Drift)},
        {"race type 1 - 1", [&] { menu->raceTypeIndex = 1; }, [&] { menu->AdjustRaceType(-1); },
         [&] { return static_cast<int>(t.raceType); }, static_cast<int>(game::RaceManager::RaceType::Circuit)},
        {"difficulty 4 + 1", [&] { menu->aiDiffIndex = 4; }, [&] { menu->AdjustAiDifficulty(1); },
         [&] { return static_cast<int>(t.aiDifficulty); }, static_cast<int>(game::AiDifficulty::Hard)},
    };
    for (const Row& r : rows) {
        r.set();
        r.adjust();
        EXPECT_EQ(r.read(), r.want) << r.what;
    }
    // The label has its own wording, so it is checked apart from the enum: index 4 reads Hard, and
    // one step down, at 3, it reads Medium.
    menu->aiDiffIndex = 4;
    menu->AdjustAiDifficulty(1);
    EXPECT_EQ(Label(menu->difficultyText), "Hard");
    menu->AdjustAiDifficulty(-1);
    EXPECT_EQ(Label(menu->difficultyText), "Medium") << "the stored spelling is not the shown one";
}

TEST_F(MenuManagerTest, TheRaceTypeAdjusterStepsFromWhatTheEntryShows) {
    LoadMenu();
    // Changes the entry but not the menu's own index. The adjuster must therefore start from
    // Drift, the last type: a step up stays there, and a step down gives Elimination. A step from
    // an old index would land elsewhere.
    MenuManager::menuTracks[1].raceType = game::RaceManager::RaceType::Drift;
    MenuManager::trackIndex = 1;
    menu->TrackSelect();
    menu->AdjustRaceType(1);
    EXPECT_EQ(MenuManager::menuTracks[1].raceType, game::RaceManager::RaceType::Drift);
    EXPECT_EQ(Label(menu->raceTypeText), "Drift");
    menu->AdjustRaceType(-1);
    EXPECT_EQ(MenuManager::menuTracks[1].raceType, game::RaceManager::RaceType::Elimination);
}

TEST_F(MenuManagerTest, BestTimeReadsDashesWithoutAStoredTime) {
    LoadMenu();
    menu->TrackSelect();
    EXPECT_EQ(Label(menu->bestTimeText), "--:--:--");
    // The key is built from the track's scene name, not from the name shown to the player.
    PreferenceStore::SetString("BestTime" + MenuManager::menuTracks[0].sceneName, "01:02:03");
    menu->UpdateUI();
    EXPECT_EQ(Label(menu->bestTimeText), "01:02:03");
}

TEST_F(MenuManagerTest, EachScreenShowsItsPanelAndTitle) {
    LoadMenu();
    struct Row {
        State state;
        // A pointer to member lets the table name a panel as data; menu->*p then reads it from the
        // loaded menu.
        eng::Ref<eng::GameObject> MenuManager::*panel;
        const char* title;
    };
    const Row rows[] = {
        {State::VehicleSelect, &MenuManager::vehicleSelectPanel, "VEHICLE SELECT"},
        {State::TrackSelect, &MenuManager::trackSelectPanel, "TRACK SELECT"},
        {State::Customize, &MenuManager::customizePanel, "CUSTOMIZE"},
        {State::Settings, &MenuManager::settingsPanel, "SETTINGS"},
        {State::Loading, &MenuManager::loadingPanel, nullptr},
        {State::Main, &MenuManager::mainPanel, nullptr},
    };
    // Also lists panels that belong to none of the rows, so that one left open by mistake is
    // caught.
    eng::Ref<eng::GameObject> MenuManager::*all[] = {
        &MenuManager::mainPanel,     &MenuManager::vehicleSelectPanel, &MenuManager::trackSelectPanel,
        &MenuManager::customizePanel, &MenuManager::settingsPanel,     &MenuManager::loadingPanel,
        &MenuManager::royalPassPanel, &MenuManager::customizationPanel};
    for (const Row& r : rows) {
        // Setting the state by hand and calling UpdateUI tests the drawing alone, without the
        // handlers that normally change screens.
        menu->state = r.state;
        menu->UpdateUI();
        // Exactly one of the listed panels may be active: the row's own.
        for (auto p : all) EXPECT_EQ(Active(menu->*p), p == r.panel) << static_cast<int>(r.state);
        // A null title means that the screen does not fix one, so the label is not checked.
        if (r.title) {
            EXPECT_EQ(Label(menu->titleText), r.title);
        }
        const bool arrows = r.state == State::VehicleSelect || r.state == State::TrackSelect;
        EXPECT_EQ(Shown(menu->nextArrow), arrows) << static_cast<int>(r.state);
        EXPECT_EQ(Active(menu->cartIcon), r.state == State::Customize);
        EXPECT_EQ(Active(menu->vehicleStats), r.state == State::VehicleSelect || r.state == State::Customize);
    }
}

TEST_F(MenuManagerTest, ALockedTruckShowsItsPriceAndBuyButtonsAnOwnedOneItsSelectButtons) {
    LoadMenu();
    menu->VehicleSelect();
    // Truck 0 is already owned, so its price stays blank.
    EXPECT_EQ(Label(menu->itemPriceText), "");
    EXPECT_TRUE(Shown(menu->selectVehicleButton));
    EXPECT_FALSE(Shown(menu->buyVehicleButton));
    // Truck 1 is locked and costs 4000, which the label groups as 4,000 Cr.
    menu->NextArrow();
    EXPECT_EQ(Label(menu->itemPriceText), "4,000 Cr");
    EXPECT_EQ(Label(menu->vehicleNameText), menu->menuVehicles[1].name);
    EXPECT_TRUE(Active(menu->lockIcon));
    EXPECT_TRUE(Shown(menu->buyVehicleButton));
    EXPECT_FALSE(Shown(menu->selectVehicleButton));
    EXPECT_FALSE(Shown(menu->customizeButton));
}

TEST_F(MenuManagerTest, BackGoesWhereEachScreenSays) {
    LoadMenu();
    struct Row {
        State from, previous, to;
    };
    // Only Settings returns to the previous screen, which is why its row has a different one.
    // Customize goes to VehicleSelect although the previous state is Main, and Main stays where it
    // is.
    const Row rows[] = {
        {State::VehicleSelect, State::Main, State::Main},     {State::TrackSelect, State::Main, State::Main},
        {State::RoyalPass, State::Main, State::Main},         {State::Customize, State::Main, State::VehicleSelect},
        {State::Settings, State::TrackSelect, State::TrackSelect}, {State::RaceModeSelect, State::Main, State::Customization},
        {State::Customization, State::Main, State::VehicleSelect}, {State::Main, State::Main, State::Main},
    };
    for (const Row& r : rows) {
        menu->state = r.from;
        menu->previousState = r.previous;
        menu->Back();
        EXPECT_EQ(menu->state, r.to) << static_cast<int>(r.from);
    }
}

TEST_F(MenuManagerTest, BackLeavingTheTruckScreenShowsTheChosenTruckAgain) {
    LoadMenu();
    menu->VehicleSelect();
    // Two steps only browse to truck 2. Nothing has confirmed it, so leaving the screen must bring
    // back truck 0.
    menu->NextArrow();
    menu->NextArrow();
    menu->Back();
    EXPECT_EQ(menu->vehicleIndex, 0);
    EXPECT_TRUE(menu->menuVehicles[0].vehicle->activeSelf());
    EXPECT_FALSE(menu->menuVehicles[2].vehicle->activeSelf());
}

TEST_F(MenuManagerTest, EscapeAndPadBGoBackAndWithThePromptOpenTheyOnlyCloseIt) {
    LoadMenu();
    eng::InputDriver input;
    menu->VehicleSelect();
    input.PressKey(eng::KeyCode::Escape);
    RunFrames(1);
    input.ReleaseKey(eng::KeyCode::Escape);
    RunFrames(1);
    EXPECT_EQ(menu->state, State::Main);

    menu->VehicleSelect();
    // This brings up a locked truck, for which Buy opens the prompt.
    menu->NextArrow();
    menu->Buy();
    ASSERT_TRUE(Active(menu->promptPanel));
    const int pad = input.PlugController();
    input.PressPadButton(pad, 1);
    RunFrames(1);
    EXPECT_FALSE(Active(menu->promptPanel));
    // The same press must not also leave the screen; going back as well would have ended on Main.
    EXPECT_EQ(menu->state, State::VehicleSelect);
}

TEST_F(MenuManagerTest, TheShownTrucksStatBarsFillTowardsItsStats) {
    LoadMenu();
    // The bars move over time, so three seconds, or 150 frames, are allowed for them to come
    // within 0.01 of the stats.
    RunSeconds(3);
    EXPECT_NEAR(menu->speedBar->fillAmount(), menu->menuVehicles[0].speed, 0.01f);
    EXPECT_NEAR(menu->brakingBar->fillAmount(), menu->menuVehicles[0].braking, 0.01f);
}

TEST_F(MenuManagerTest, TheCoinsLabelFollowsTheBalance) {
    // Stored before loading, so the menu starts with this balance. AddCurrency later changes it in
    // memory, and the label catches up on the next frame.
    PreferenceStore::SetInt("Currency", 1234567);
    LoadMenu();
    EXPECT_EQ(Label(menu->currencyText), "1,234,567");
    game::PlayerData::AddCurrency(3);
    RunFrames(1);
    EXPECT_EQ(Label(menu->currencyText), "1,234,570");
}

TEST_F(MenuManagerTest, EveryButtonHandlerPlaysTheClick) {
    LoadMenu();
    eng::AudioSource* click = ClickSource();
    // Tries the sound by itself first. If it cannot be heard at all, the test is skipped instead
    // of failing once per handler.
    game::AudioManager::instance->PlayVFXAudio("Button");
    if (!click || !click->isPlaying()) GTEST_SKIP() << "the audio manager plays nothing yet";
    // The handlers run in this order on one menu, so each starts from the screen and selection the
    // one before it left.
    const std::pair<const char*, std::function<void()>> handlers[] = {
        {"VehicleSelect", [&] { menu->VehicleSelect(); }},  {"NextArrow", [&] { menu->NextArrow(); }},
        {"PreviousArrow", [&] { menu->PreviousArrow(); }},  {"ChooseVehicle", [&] { menu->ChooseVehicle(); }},
        {"Customize", [&] { menu->Customize(); }},          {"SelectColor", [&] { menu->SelectColor(1); }},
        {"SelectRim", [&] { menu->SelectRim(1); }},         {"Buy", [&] { menu->Buy(); }},
        {"Back", [&] { menu->Back(); }},                    {"TrackSelect", [&] { menu->TrackSelect(); }},
        {"AdjustLaps", [&] { menu->AdjustLaps(1); }},       {"AdjustAiCount", [&] { menu->AdjustAiCount(1); }},
        {"AdjustRaceType", [&] { menu->AdjustRaceType(1); }}, {"AdjustAiDifficulty", [&] { menu->AdjustAiDifficulty(1); }},
        {"Settings", [&] { menu->Settings(); }},            {"RoyalPass", [&] { menu->RoyalPass(); }},
        {"Customization", [&] { menu->Customization(); }},  {"ApplyCustomizationChanges", [&] { menu->ApplyCustomizationChanges(); }},
        {"Play", [&] { menu->Play(); }},
    };
    for (const auto& [name, handler] : handlers) {
        // No frames run between handlers, so without this stop the click of the previous one would
        // still be playing and hide a silent handler.
        click->Stop();
        handler();
        EXPECT_TRUE(click->isPlaying()) << name;
    }
}

TEST_F(MenuManagerTest, TheMenuOpensOnThePlayButtonAndTheTruckScreenOnSelectOrBuy) {
    LoadMenu();
    auto* events = eng::EventSystem::current();
    ASSERT_NE(events, nullptr);
    // The fixture registered PLAY as the selection for the main screen.
    EXPECT_EQ(events->currentSelectedGameObject(), &play->gameObject());
    menu->VehicleSelect();
    EXPECT_EQ(events->currentSelectedGameObject(), &menu->selectVehicleButton->gameObject());
    menu->NextArrow();
    // The next truck is locked and hides SELECT, so the focus has to move to the button that is
    // shown.
    EXPECT_EQ(events->currentSelectedGameObject(), &menu->buyVehicleButton->gameObject());
}

}  // namespace

namespace {

class MenuTurntableTest : public menutest::MenuFixture {};

TEST_F(MenuTurntableTest, AMouseDragOnTheTruckTurnsItAndTheReleaseSideSetsTheSpin) {
    LoadMenu();
    auto* camGo = eng::GameObject::Create("Camera");
    // Eight units in front of the origin, where the trucks stand, so the middle of the view falls
    // on the shown truck.
    camGo->transform().SetPosition({0, 0, -8});
    // The fixture has no camera, so the test has to supply one before the pointer can pick
    // anything.
    menu->mainCamera = camGo->AddComponent<eng::Camera>();
    RunFrames(2);
    eng::GameObject* truck = menu->menuVehicles[0].vehicle.get();
    // Goes from the middle of the viewport to pixels, so the test does not depend on the screen
    // size.
    const eng::Vector3 centre = menu->mainCamera->ViewportToScreenPoint({0.5f, 0.5f, 0});
    eng::InputDriver input;
    input.MoveMouse({centre.x, centre.y});
    // The pointer arrives one frame before the press, so this move is not counted as part of the
    // drag.
    RunFrames(1);
    input.PressMouseButton(0);
    RunFrames(1);
    ASSERT_TRUE(menu->raycastTarget) << "the press hit the truck";
    // The truck must stop spinning by itself while it is held, or the angle measured below would
    // include the spin.
    EXPECT_FALSE(menu->autoRotateVehicles);
    const float before = truck->transform().localEulerAngles().y;
    input.MoveMouse({centre.x + 150, centre.y});  // to the right half
    RunFrames(1);
    // Adding 720 keeps the value positive for fmod. A turn of -150 degrees becomes 570 and then
    // 210, whether or not the angle passed 0 on the way.
    const float turned = std::fmod(truck->transform().localEulerAngles().y - before + 720.0f, 360.0f);
    EXPECT_NEAR(turned, 210.0f, 1.0f) << "minus the pointer's 150 px, in degrees";
    input.ReleaseMouseButton(0);
    RunFrames(1);
    EXPECT_FALSE(menu->raycastTarget);
    EXPECT_TRUE(menu->autoRotateVehicles);
    // The pointer was let go in the right half of the screen, which sets the spin to -1.
    EXPECT_EQ(menu->rotateDir, -1.0f);
}

TEST_F(MenuTurntableTest, APressBesideTheTruckLeavesItSpinning) {
    LoadMenu();
    auto* camGo = eng::GameObject::Create("Camera");
    camGo->transform().SetPosition({0, 0, -8});
    menu->mainCamera = camGo->AddComponent<eng::Camera>();
    auto* wall = eng::GameObject::Create("Wall");
    // The press must hit a collider that is no truck, so the test covers the choice of target and
    // not just a ray that meets nothing. The wall is 1 deep around z = 4, which puts its near face
    // at 3.5, the point aimed at below.
    wall->transform().SetPosition({6, 0, 4});
    wall->transform().SetLocalScale({4, 10, 1});
    wall->AddComponent<eng::BoxCollider>();
    RunFrames(2);
    const eng::Vector3 side = menu->mainCamera->WorldToScreenPoint({6, 0, 3.5f});
    eng::InputDriver input;
    input.MoveMouse({side.x, side.y});
    RunFrames(1);
    input.PressMouseButton(0);
    RunFrames(1);
    EXPECT_FALSE(menu->raycastTarget);
    EXPECT_TRUE(menu->autoRotateVehicles);
}

}  // namespace
