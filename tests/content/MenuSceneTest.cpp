/*
 * Opens the real menu scene and plays it as a player would, by button, key and pad. Every test
 * starts with OpenMenu, which returns the live manager; Press and Find then act on the buttons
 * usable at that moment, and Reach explores where the focus can travel. Screens share button
 * names, so what a press does depends on the screen left by the step before, and the order of
 * presses within a test matters. Results are read back from the manager's state, its panels and
 * the event system's selection.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputDriver.h"
#include "engine/input/KeyCode.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"
#include "game/menu/MenuManager.h"
#include "game/profile/PlayerData.h"
#include "tests/game/profile/ProfileTest.h"

namespace {

using eng::GameObject;
using eng::MoveDirection;
using eng::SceneManager;
using game::MenuManager;
using State = game::MenuManager::State;

// Shared set-up and helpers for driving the menu. The helpers look the widgets up afresh on each
// call, so they stay right when a press has switched screens.
class MenuSceneTest : public profiletest::ProfileTest {
protected:
    MenuSceneTest() {
        // The screen size is fixed before a scene is loaded, so the layout, and with it the moves
        // between widgets, does not depend on the machine.
        engine.GetSystem<eng::RenderSystem>().SetScreenSize(1280, 720);
        content::RegisterScenes();
    }

    // Loads the scene by its short name and runs two frames before the manager is handed out, so
    // the tests begin on a menu that has started up.
    MenuManager& OpenMenu() {
        EXPECT_TRUE(engine.LoadSceneNow("Menu"));
        RunFrames(2);
        EXPECT_NE(MenuManager::instance, nullptr);
        return *MenuManager::instance;
    }
    eng::EventSystem& events() { return engine.GetSystem<eng::EventSystem>(); }
    GameObject* selected() { return events().currentSelectedGameObject(); }

    // Presses the active button of that name on the menu canvas.
    void Press(const std::string& name) {
        // Only usable buttons are searched, so a name that occurs on several screens finds the one
        // now showing. If there is none, the assertion leaves this helper but not the test that
        // called it. The frame after the press lets the menu act on it.
        eng::Button* b = Find(name);
        ASSERT_NE(b, nullptr) << name;
        b->Press();
        RunFrames(1);
    }
    // Returns the first match, or null when no usable button has the name. Tests also rely on that
    // null to show that a button is not on offer.
    eng::Button* Find(const std::string& name) {
        for (eng::Button* b : Buttons())
            if (b->gameObject().name() == name) return b;
        return nullptr;
    }
    // The buttons a player can use right now, on the canvases keys and pads reach.
    std::vector<eng::Button*> Buttons() {
        eng::UISystem::Get().UpdateLayout();
        std::vector<eng::Button*> all, out;
        GameObject::FindObjectsOfType(all, false);
        for (eng::Button* b : all) {
            // A button counts only if it has a canvas above it, that canvas takes part in
            // navigation, and the button itself can be pressed. Without the canvas test, the reach
            // check would demand buttons that keys are not meant to get to.
            const eng::Canvas* canvas = b->GetComponentInParent<eng::Canvas>();
            if (canvas && canvas->navigable && b->IsInteractable()) out.push_back(b);
        }
        return out;
    }
    // Every widget a player can reach with the four moves from the current selection.
    std::set<GameObject*> Reach() {
        // A flood fill over the focus graph: each widget taken from the list is tried in all four
        // directions, and wherever the focus lands is added to the list. Something must be
        // selected beforehand, otherwise the result is empty; both callers assert that first.
        std::set<GameObject*> seen;
        std::vector<GameObject*> todo{selected()};
        while (!todo.empty()) {
            GameObject* at = todo.back();
            todo.pop_back();
            // Insertion fails for a widget already visited, which is what ends the walk when moves
            // lead in circles. A move that left nothing selected is dropped here too.
            if (!at || !seen.insert(at).second) continue;
            for (MoveDirection d : {MoveDirection::Up, MoveDirection::Down, MoveDirection::Left, MoveDirection::Right}) {
                // Navigate moves the selection, so the widget is selected again before each
                // direction. Otherwise the second move would start from where the first one ended.
                events().SetSelectedGameObject(at);
                events().Navigate(d);
                todo.push_back(selected());
            }
        }
        // Leaves the focus on some reached widget, not on the one the walk began from. A test that
        // needs a particular focus afterwards has to select it itself.
        events().SetSelectedGameObject(*seen.begin());
        return seen;
    }
};

TEST_F(MenuSceneTest, MainMenuAndMenuAreOneSceneAfterTheSplash) {
    EXPECT_EQ(SceneManager::BuildIndexOf("Splash"), 0);
    // Two names share build index 1, so loading "Menu" gives a scene that reports itself as "Main
    // Menu". The splash keeps index 0.
    EXPECT_EQ(SceneManager::BuildIndexOf("Main Menu"), 1);
    EXPECT_EQ(SceneManager::BuildIndexOf("Menu"), 1);
    OpenMenu();
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Main Menu");
}

TEST_F(MenuSceneTest, TheLayoutHandsTheManagerEveryWidgetItDrives) {
    MenuManager& m = OpenMenu();
    // Each row pairs a member's name with whether it was set, so the loop below can report every
    // missing widget by name in one run instead of stopping at the first.
    const struct {
        const char* name;
        bool set;
    } refs[] = {
        {"mainPanel", bool(m.mainPanel)},
        {"vehicleSelectPanel", bool(m.vehicleSelectPanel)},
        {"trackSelectPanel", bool(m.trackSelectPanel)},
        {"customizePanel", bool(m.customizePanel)},
        {"settingsPanel", bool(m.settingsPanel)},
        {"promptPanel", bool(m.promptPanel)},
        {"loadingPanel", bool(m.loadingPanel)},
        {"colorsPanel", bool(m.colorsPanel)},
        {"coinsDisplay", bool(m.coinsDisplay)},
        {"vehicleStats", bool(m.vehicleStats)},
        {"lockIcon", bool(m.lockIcon)},
        {"cartIcon", bool(m.cartIcon)},
        {"currencyText", bool(m.currencyText)},
        {"trophiesText", bool(m.trophiesText)},
        {"levelText", bool(m.levelText)},
        {"titleText", bool(m.titleText)},
        {"vehicleNameText", bool(m.vehicleNameText)},
        {"trackNameText", bool(m.trackNameText)},
        {"raceTypeText", bool(m.raceTypeText)},
        {"lapsText", bool(m.lapsText)},
        {"opponentsText", bool(m.opponentsText)},
        {"difficultyText", bool(m.difficultyText)},
        {"bestTimeText", bool(m.bestTimeText)},
        {"trackLengthText", bool(m.trackLengthText)},
        {"rewardText", bool(m.rewardText)},
        {"itemPriceText", bool(m.itemPriceText)},
        {"itemAdsText", bool(m.itemAdsText)},
        {"promptTitle", bool(m.promptTitle)},
        {"promptText", bool(m.promptText)},
        {"speedBar", bool(m.speedBar)},
        {"accelerationBar", bool(m.accelerationBar)},
        {"handlingBar", bool(m.handlingBar)},
        {"brakingBar", bool(m.brakingBar)},
        {"levelBar", bool(m.levelBar)},
        {"trackImage", bool(m.trackImage)},
        {"selectVehicleButton", bool(m.selectVehicleButton)},
        {"buyVehicleButton", bool(m.buyVehicleButton)},
        {"customizeButton", bool(m.customizeButton)},
        {"raceButton", bool(m.raceButton)},
        {"buyTrackButton", bool(m.buyTrackButton)},
        {"applyButton", bool(m.applyButton)},
        {"buyButton", bool(m.buyButton)},
        {"acceptButton", bool(m.acceptButton)},
        {"cancelButton", bool(m.cancelButton)},
        {"nextArrow", bool(m.nextArrow)},
        {"previousArrow", bool(m.previousArrow)},
        {"playerNameField", bool(m.playerNameField)},
        {"masterVolumeSlider", bool(m.masterVolumeSlider)},
        {"musicSlider", bool(m.musicSlider)},
        {"vfxSlider", bool(m.vfxSlider)},
        {"graphicsDropdown", bool(m.graphicsDropdown)},
        {"touchToggle", bool(m.touchToggle)},
        {"tiltToggle", bool(m.tiltToggle)},
        {"autoAccelerationToggle", bool(m.autoAccelerationToggle)},
        {"mainCamera", bool(m.mainCamera)},
    };
    for (const auto& r : refs) EXPECT_TRUE(r.set) << r.name;
    // The default focus is looked up by the numeric value of the state, so reordering the
    // enumeration without the list would put the focus on the wrong screen's widget. The loading
    // state has no entry in this check.
    for (State s : {State::Main, State::VehicleSelect, State::TrackSelect, State::Customize, State::Settings})
        EXPECT_TRUE(m.defaultSelections[static_cast<int>(s)]) << "default focus of screen " << static_cast<int>(s);
    EXPECT_EQ(m.menuVehicles.size(), 6u);
    // The track list belongs to the class rather than to one manager, unlike the truck list above
    // it.
    EXPECT_EQ(MenuManager::menuTracks.size(), 18u);
    for (const auto* list : {&m.bodyColors, &m.rims})
        for (const game::VisualUpgrade& item : *list) EXPECT_TRUE(item.priceText) << item.name;
}

TEST_F(MenuSceneTest, OnlyTheShownTruckStandsOnTheTurntableAndItsPaintIsItsOwn) {
    MenuManager& m = OpenMenu();
    for (size_t i = 0; i < m.menuVehicles.size(); ++i) {
        const game::MenuVehicle& v = m.menuVehicles[i];
        ASSERT_TRUE(v.vehicle) << v.name;
        // Exactly one truck may be active, the one at vehicleIndex. The others stay loaded but
        // switched off, and they too must already have their body and rim materials.
        EXPECT_EQ(v.vehicle->activeSelf(), static_cast<int>(i) == m.vehicleIndex) << v.name;
        ASSERT_TRUE(v.vehicleBody) << v.name;
        ASSERT_TRUE(v.VehicleRims) << v.name;
    }
    // The arrow is pressed on the truck screen because the same arrow names also serve the track
    // screen, where they step through tracks instead.
    Press("TrucksButton");
    Press("NextArrow");
    EXPECT_EQ(m.vehicleIndex, 1);
    EXPECT_FALSE(m.menuVehicles[0].vehicle->activeSelf());
    EXPECT_TRUE(m.menuVehicles[1].vehicle->activeSelf());

    // Tinting the turntable truck leaves the template the race builds from as it was.
    GameObject* original = eng::Resources::Load("GarageVehicles/" + m.menuVehicles[1].resourceName);
    ASSERT_NE(original, nullptr);
    // The template's paint is slot 0 of the body mesh, and its rims are slots 1 and 2 of each
    // tyre. The first wheel stands for all four here.
    auto* body = original->transform().Find("Body/BodyMesh")->gameObject().GetComponent<eng::MeshRenderer>();
    auto* tyre = original->transform().Find("Wheel Models")->GetChild(0)->Find("Tyre")->gameObject()
                     .GetComponent<eng::MeshRenderer>();
    // Colours are copied out before the tint. Holding on to the materials instead would compare
    // them with themselves and prove nothing.
    const eng::Color paintBefore = body->sharedMaterials()[0]->color();
    const eng::Color rimBefore = tyre->sharedMaterials()[1]->color();
    // Had the turntable truck shared its materials with the template, these two calls would have
    // changed the template as well, and the next two checks would fail.
    m.menuVehicles[1].vehicleBody->SetColor(eng::Color(0.1f, 0.9f, 0.1f));
    m.menuVehicles[1].VehicleRims->SetColor(eng::Color(0.9f, 0.1f, 0.9f));
    EXPECT_EQ(body->sharedMaterials()[0]->color(), paintBefore);
    EXPECT_EQ(tyre->sharedMaterials()[1]->color(), rimBefore);
    // One rim material on all four wheels of the shown truck, both rim slots.
    eng::Transform* wheels = m.menuVehicles[1].vehicle->transform().Find("Wheel Models");
    for (int i = 0; i < wheels->childCount(); ++i) {
        auto* r = wheels->GetChild(i)->Find("Tyre")->gameObject().GetComponent<eng::MeshRenderer>();
        // Compares the material objects, not their colours, so one SetColor on the rim material is
        // enough to repaint all the wheels.
        EXPECT_EQ(r->sharedMaterials()[1], m.menuVehicles[1].VehicleRims);
        EXPECT_EQ(r->sharedMaterials()[2], m.menuVehicles[1].VehicleRims);
    }
}

TEST_F(MenuSceneTest, EveryButtonReachesItsHandler) {
    MenuManager& m = OpenMenu();
    // One continuous walk through the menu, not separate cases: each press starts on the screen
    // the row before led to. From the paint screen the first BackButton returns to the trucks and
    // the second to the main screen, while GearButton opens the settings and also closes them.
    const struct {
        const char* button;
        State state;
    } screens[] = {
        {"PlayButton", State::TrackSelect},   {"BackButton", State::Main},     {"TrucksButton", State::VehicleSelect},
        {"CustomizeButton", State::Customize}, {"BackButton", State::VehicleSelect}, {"BackButton", State::Main},
        {"SettingsButton", State::Settings},   {"BackButton", State::Main},     {"GearButton", State::Settings},
        {"GearButton", State::Main},
    };
    for (const auto& s : screens) {
        Press(s.button);
        EXPECT_EQ(m.state, s.state) << s.button;
    }

    Press("PlayButton");
    // Looks the track up at each call instead of keeping a reference, so it goes on meaning the
    // shown track after trackIndex changes.
    const auto& track = [&]() -> const game::MenuTrack& { return MenuManager::menuTracks[MenuManager::trackIndex]; };
    // Taken as numbers before the presses, since the buttons alter the track entry itself. Plus
    // and then minus must bring the laps back to this value.
    const int laps = track().laps, opponents = track().aiCount;
    Press("LAPSPlus");
    EXPECT_EQ(track().laps, laps + 1);
    Press("LAPSMinus");
    EXPECT_EQ(track().laps, laps);
    Press("OPPONENTSMinus");
    EXPECT_EQ(track().aiCount, opponents - 1);
    const game::AiDifficulty difficulty = track().aiDifficulty;
    Press("DIFFICULTYPlus");
    // Only a change is required, not a particular next value, so reordering the difficulties does
    // not break the test.
    EXPECT_NE(track().aiDifficulty, difficulty);
    const auto raceType = track().raceType;
    Press("RACE TYPEPlus");
    EXPECT_NE(track().raceType, raceType);
    Press("NextArrow");
    EXPECT_EQ(MenuManager::trackIndex, 1);
    Press("PreviousArrow");
    EXPECT_EQ(MenuManager::trackIndex, 0);

    // A locked truck's BUY opens the prompt; with no coins its one button (YES) only closes it.
    Press("BackButton");
    Press("TrucksButton");
    Press("NextArrow");
    // The next step needs a truck that is still for sale. Index 1, one arrow press from the
    // starter, is such a truck.
    ASSERT_FALSE(m.menuVehicles[m.vehicleIndex].unlocked);
    Press("BuyButton");
    EXPECT_TRUE(m.promptPanel->activeInHierarchy());
    // Null here means that the cancel button is not usable, since Find passes over hidden and
    // disabled buttons.
    EXPECT_EQ(Find("CancelButton"), nullptr);
    Press("AcceptButton");
    EXPECT_FALSE(m.promptPanel->activeInHierarchy());
    EXPECT_EQ(m.state, State::VehicleSelect);

    // RACE starts the shown track: the menu goes to its loading state.
    Press("BackButton");
    Press("PlayButton");
    Press("RaceButton");
    // The track shown is index 0 again after the arrow presses above, and that track is unlocked,
    // so RACE is on offer.
    EXPECT_EQ(m.state, State::Loading);
}

TEST_F(MenuSceneTest, KeysAndPadsReachEveryButtonOfEachScreen) {
    MenuManager& m = OpenMenu();
    // A screen is opened by calling the manager's own method through a member pointer. The main
    // screen has none, because the menu is already on it.
    struct Screen {
        const char* name;
        void (MenuManager::*open)();
    };
    const Screen screens[] = {{"main", nullptr},
                              {"trucks", &MenuManager::VehicleSelect},
                              {"tracks", &MenuManager::TrackSelect},
                              {"paint", &MenuManager::Customize},
                              {"settings", &MenuManager::Settings}};
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.name);
        if (s.open) {
            // One step back is enough to reach the main screen from the trucks or the tracks. From
            // the paint screen it only reaches the trucks, and the settings are then opened from
            // there.
            if (m.state != State::Main) m.Back();
            // The paint screen belongs to the chosen truck, so it is entered through the truck
            // screen as a player would.
            if (s.open == &MenuManager::Customize) m.VehicleSelect();
            (m.*s.open)();
        }
        RunFrames(1);
        ASSERT_NE(selected(), nullptr) << "the screen opens with a focus";
        const std::set<GameObject*> reached = Reach();
        // Checks one direction only: each usable button must be among the reached widgets. Reach
        // may also return sliders, toggles or fields, which is no error.
        for (eng::Button* b : Buttons()) EXPECT_TRUE(reached.count(&b->gameObject())) << b->gameObject().name();
    }
}

TEST_F(MenuSceneTest, TheArrowKeysMoveTheFocusAndReturnOrPadAPressesIt) {
    MenuManager& m = OpenMenu();
    eng::InputDriver input;
    // The other tests move the focus by calling Navigate. Here the event system has to read the
    // devices itself, so that the keys and the pad are tested all the way through.
    events().readsInput = true;
    ASSERT_EQ(selected(), &Find("PlayButton")->gameObject());
    input.PressKey(eng::KeyCode::DownArrow);
    RunFrames(1);
    // Press and release each get a frame of their own, so the menu sees one separate press.
    // Without the release the key would count as held during the next step.
    input.ReleaseKey(eng::KeyCode::DownArrow);
    RunFrames(1);
    EXPECT_EQ(selected(), &Find("TrucksButton")->gameObject());
    input.PressKey(eng::KeyCode::Return);
    RunFrames(1);
    input.ReleaseKey(eng::KeyCode::Return);
    RunFrames(1);
    EXPECT_EQ(m.state, State::VehicleSelect);

    const int pad = input.PlugController();
    // The returned number addresses the pad in all later calls, so there is no use going on
    // without a valid one.
    ASSERT_GE(pad, 0);
    RunFrames(1);
    input.PressPadButton(pad, 1);  // B goes back
    RunFrames(1);
    input.ReleasePadButton(pad, 1);
    RunFrames(1);
    EXPECT_EQ(m.state, State::Main);
    input.PressPadButton(pad, 0);  // A on the focused PLAY
    RunFrames(1);
    input.ReleasePadButton(pad, 0);
    RunFrames(1);
    EXPECT_EQ(m.state, State::TrackSelect);
    input.PressKey(eng::KeyCode::Escape);
    RunFrames(1);
    EXPECT_EQ(m.state, State::Main);
}

TEST_F(MenuSceneTest, TheOpenPromptHoldsTheFocusUntilItCloses) {
    MenuManager& m = OpenMenu();
    // Calls the manager directly to get to the prompt, since only the focus is under test here,
    // not the buttons.
    m.VehicleSelect();
    m.NextArrow();
    ASSERT_FALSE(m.menuVehicles[m.vehicleIndex].unlocked);
    m.Buy();
    RunFrames(1);
    ASSERT_TRUE(m.promptPanel->activeInHierarchy());
    ASSERT_NE(selected(), nullptr);
    const std::set<GameObject*> reached = Reach();
    // Both answers are allowed, but neither is required, because the prompt may show just one of
    // them. What matters is that nothing outside this set can be reached.
    const std::set<GameObject*> prompt = {&m.acceptButton->gameObject(), &m.cancelButton->gameObject()};
    for (GameObject* go : reached) EXPECT_TRUE(prompt.count(go)) << go->name() << " is under the prompt";

    eng::InputDriver input;
    // Escape could mean two things here, closing the prompt or leaving the truck screen. One press
    // must do only the first, which is why the state is checked as well as the panel.
    input.PressKey(eng::KeyCode::Escape);
    RunFrames(1);
    EXPECT_FALSE(m.promptPanel->activeInHierarchy());
    EXPECT_EQ(m.state, State::VehicleSelect) << "Escape answers the prompt first";
}

}  // namespace
