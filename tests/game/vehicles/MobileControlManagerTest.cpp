/*
 * Checks how the stored control type picks the visible panel, the player's steering type and the
 * buttons that fill the input manager's slots. Apart from the first-run check, the tests build a
 * canvas with a touch and a tilt panel, store a choice, call UpdateControls and inspect the
 * outcome. The choice has to be stored before the call, as it is read there. Stored preferences
 * outlast a scene, so a second build in the same test acts as a later run of the game.
 */
#include <string>

#include "ControlsTest.h"
#include "engine/ui/Button.h"

using game::MobileControlManager;
using game::PlayerControl;
using game::UIButton;
using Action = UIButton::ButtonAction;

namespace {

class MobileControlManagerTest : public controlstest::ControlsTest {
protected:
    // Without an input manager the member of that name keeps its earlier value, which is null only
    // if no build in the test made one.
    void Build(bool withInputManager = true) {
        LoadScene([&](eng::Scene&) {
            if (withInputManager) {
                inputManager = eng::GameObject::Create("InputManager")->AddComponent<game::InputManager>();
                inputManager->autoDetectInputDevice = false;
            }
            eng::Transform* canvas = Canvas("MobileControls");
            manager = canvas->gameObject().AddComponent<MobileControlManager>();
            touch = eng::UIFactory::CreateObject("TouchPanel", canvas);
            tilt = eng::UIFactory::CreateObject("TiltPanel", canvas);
            manager->touchPanel = touch;
            manager->tiltPanel = tilt;
            // Accelerate is the only action on both panels: steering exists on touch alone and
            // Brake on tilt alone, so a filled slot tells which panel supplied it.
            touchAccelerate = AddButton(&touch->transform(), Action::Accelerate, {0.9f, 0.2f});
            touchLeft = AddButton(&touch->transform(), Action::SteerLeft, {0.1f, 0.2f});
            touchRight = AddButton(&touch->transform(), Action::SteerRight, {0.3f, 0.2f});
            touchRespawn = AddButton(&touch->transform(), Action::Respawn, {0.5f, 0.2f});
            // The press in the respawn test goes through this clickable component, which the other
            // buttons do without.
            touchRespawn->gameObject().AddComponent<eng::Button>();
            tiltAccelerate = AddButton(&tilt->transform(), Action::Accelerate, {0.9f, 0.2f});
            tiltBrake = AddButton(&tilt->transform(), Action::Brake, {0.7f, 0.2f});
            control = eng::GameObject::Create("Player")->AddComponent<PlayerControl>();
            control->inputType = PlayerControl::InputTypes::Desktop;  // wired by hand below
        });
    }

    game::InputManager* inputManager = nullptr;
    MobileControlManager* manager = nullptr;
    PlayerControl* control = nullptr;
    eng::GameObject *touch = nullptr, *tilt = nullptr;
    UIButton *touchAccelerate = nullptr, *touchLeft = nullptr, *touchRight = nullptr, *touchRespawn = nullptr;
    UIButton *tiltAccelerate = nullptr, *tiltBrake = nullptr;
};

TEST_F(MobileControlManagerTest, AFirstRunStoresTouchAndALaterRunKeepsTheChoice) {
    ASSERT_FALSE(eng::PreferenceStore::HasKey("MobileControlType"));
    Build();
    EXPECT_EQ(eng::PreferenceStore::GetString("MobileControlType"), "Touch");
    EXPECT_EQ(MobileControlManager::instance, manager);
    // The start-up default may be written only when no choice is stored, so this value has to
    // survive the second build.
    eng::PreferenceStore::SetString("MobileControlType", "Tilt");
    Build();
    EXPECT_EQ(eng::PreferenceStore::GetString("MobileControlType"), "Tilt");
}

TEST_F(MobileControlManagerTest, ShowsTheChosenPanelAndHandsOverOnlyItsButtons) {
    struct Case {
        const char* stored;
        bool touchShown, tiltShown;
        PlayerControl::MobileSteerType steer;
    };
    using S = PlayerControl::MobileSteerType;
    const Case cases[] = {
        {"Touch", true, false, S::TouchSteer},
        {"Tilt", false, true, S::TiltToSteer},
        {"Wheel", true, true, S::TouchSteer},  // unknown: nothing changes (both were shown)
    };
    for (const Case& c : cases) {
        Build();
        // Stored after the build, so the value cannot have been picked up at start-up and
        // UpdateControls has to read it.
        eng::PreferenceStore::SetString("MobileControlType", c.stored);
        // A fixed start makes the Tilt row show a change and the unknown one show none, whatever
        // the component's own default is.
        control->mobileSteerType = S::TouchSteer;
        manager->UpdateControls(*control);
        EXPECT_EQ(touch->activeSelf(), c.touchShown) << c.stored;
        EXPECT_EQ(tilt->activeSelf(), c.tiltShown) << c.stored;
        EXPECT_EQ(control->mobileSteerType, c.steer) << c.stored;
        EXPECT_EQ(manager->playerControl, control);
        const game::MobileInput& slots = inputManager->mobileInput;
        if (c.tiltShown && !c.touchShown) {
            EXPECT_EQ(slots.accelerate, tiltAccelerate) << c.stored;
            EXPECT_EQ(slots.brake, tiltBrake) << c.stored;
            EXPECT_FALSE(slots.steerLeft) << "no steer buttons on the tilt panel";
        } else if (c.touchShown && !c.tiltShown) {
            EXPECT_EQ(slots.accelerate, touchAccelerate) << c.stored;
            EXPECT_EQ(slots.steerLeft, touchLeft) << c.stored;
            EXPECT_EQ(slots.steerRight, touchRight) << c.stored;
            EXPECT_FALSE(slots.brake) << c.stored;
        } else {
            // With both panels shown, both Accelerate buttons are wired in turn; the tilt panel
            // was created second, so its button replaces the touch one.
            EXPECT_EQ(slots.accelerate, tiltAccelerate) << "the later button of an action wins";
        }
    }
}

TEST_F(MobileControlManagerTest, SwappingPanelsMidRaceLeavesNoStaleButtons) {
    Build();
    eng::PreferenceStore::SetString("MobileControlType", "Touch");
    manager->UpdateControls(*control);
    ASSERT_EQ(inputManager->mobileInput.steerRight, touchRight);
    eng::PreferenceStore::SetString("MobileControlType", "Tilt");
    manager->UpdateControls(*control);
    // The tilt panel has no steer buttons to overwrite these slots, so they are empty only if the
    // earlier wiring was cleared.
    EXPECT_FALSE(inputManager->mobileInput.steerRight);
    EXPECT_FALSE(inputManager->mobileInput.steerLeft);
    EXPECT_EQ(inputManager->mobileInput.accelerate, tiltAccelerate);
}

// Settings can swap the panels during a race, which wires the buttons again.
TEST_F(MobileControlManagerTest, ARespawnClickRespawnsOnceHoweverOftenTheButtonsAreWired) {
    int respawns = 0;
    PlayerControl::raceManagerRespawn = [&](eng::GameObject&) { ++respawns; };
    Build();
    eng::PreferenceStore::SetString("MobileControlType", "Touch");
    // Listeners that piled up with each wiring would make one press count three times.
    for (int i = 0; i < 3; ++i) manager->UpdateControls(*control);
    touchRespawn->GetComponent<eng::Button>()->Press();
    EXPECT_EQ(respawns, 1);
}

TEST_F(MobileControlManagerTest, WithoutAnInputManagerThePanelsStillSwitch) {
    Build(false);
    eng::PreferenceStore::SetString("MobileControlType", "Tilt");
    manager->UpdateControls(*control);
    EXPECT_FALSE(touch->activeSelf());
    EXPECT_TRUE(tilt->activeSelf());
    EXPECT_EQ(control->mobileSteerType, PlayerControl::MobileSteerType::TiltToSteer);
}

}  // namespace
