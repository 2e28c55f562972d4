/*
 * Drives a player truck through fingers on the on-screen buttons and through the tilt of the
 * device. The fixture sets up a touch screen and an in-memory store, loads the ground, spawns the
 * truck and builds the controls. A test then holds a button of one scheme's panel, runs frames and
 * reads the truck's steer, speed or heading. The chosen scheme is a static that outlives a test,
 * so it is put back at the end.
 */
#include <vector>

#include "DriveFixture.h"
#include "content/hud/DriveControlsLayout.h"
#include "engine/input/InputDriver.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderSystem.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/vehicles/CarMobileControls.h"
#include "game/vehicles/UIButton.h"
#include "game/vehicles/VehicleDriveSettings.h"

using game::CarMobileControls;
using game::UIButton;
using Type = game::VehicleDriveSettings::MobileControllerType;

namespace {

// The player's truck on a phone: nothing writes its inputs, so it reads the on-screen controls.
class TruckOnScreenControlsTest : public vehicletest::DriveFixture {
protected:
    TruckOnScreenControlsTest() {
        engine.GetSystem<eng::RenderSystem>().SetScreenSize(2340, 1080);
        engine.GetSystem<eng::EventSystem>();
        eng::PreferenceStore::OpenInMemory();
        input.SetTouchScreenPresent(true);
    }
    ~TruckOnScreenControlsTest() override {
        eng::PreferenceStore::Close();
        game::VehicleDriveSettings::mobileControllerType = Type::TouchScreen;
    }
    void SetUp() override {
        LoadGround();
        truck = &SpawnTruck(0);
        truck->externallyControlled = false;
        controls = content::DriveControlsLayout::BuildCarControls();
        RunFrames(2);
    }
    UIButton* Button(Type type, UIButton::ButtonAction action) const {
        for (UIButton* b :
             controls->panels[static_cast<size_t>(type)]->GetComponentsInChildren<UIButton>(true))
            if (b->buttonAction == action) return b;
        return nullptr;
    }
    // Brings the layout up to date before reading the button's rectangle, so the finger lands on
    // its current centre. The finger stays down afterwards, so a second held button needs another
    // finger number. b must not be null, which is what Button returns for an action the panel
    // lacks.
    void Hold(const UIButton* b, int finger) {
        eng::UISystem::Get().UpdateLayout();
        input.TouchDown(finger, b->GetComponent<eng::RectTransform>()->screenRect().center());
    }

    eng::InputDriver input;
    game::CarDrive* truck = nullptr;
    CarMobileControls* controls = nullptr;
};

TEST_F(TruckOnScreenControlsTest, TheGasPedalDrivesAndTheSteerButtonTurnsTheTruck) {
    Hold(Button(Type::TouchScreen, UIButton::ButtonAction::Accelerate), 1);
    RunSeconds(3.0);
    EXPECT_GT(Kmh(*truck), 20.0f);
    const float headingBefore = truck->transform().eulerAngles().y;
    // Finger 1 is still on the gas, so the truck keeps moving and its heading can change.
    Hold(Button(Type::TouchScreen, UIButton::ButtonAction::SteerRight), 2);
    RunSeconds(1.5);
    EXPECT_GT(truck->steer, 0.9f);
    // The signed shortest difference survives the wrap at 360: from 350 to 20 it is 30, not -330.
    const float turned = eng::Mathf::DeltaAngle(headingBefore, truck->transform().eulerAngles().y);
    EXPECT_GT(turned, 10.0f) << "a positive yaw turns to the right";
}

TEST_F(TruckOnScreenControlsTest, SwitchingToTiltSteersWithTheTiltFromTheNextFrame) {
    Hold(Button(Type::TouchScreen, UIButton::ButtonAction::SteerRight), 1);
    RunSeconds(1.0);
    ASSERT_GT(truck->steer, 0.9f);
    input.SetTilt({-0.6f, -0.8f, 0.0f});
    game::VehicleDriveSettings::mobileControllerType = Type::Gyro;
    // The finger still holds the right button, so a full left steer can only come from the tilt,
    // and it has to be there after a single frame.
    RunFrames(1);
    EXPECT_FLOAT_EQ(truck->steer, -1.0f);
    input.SetTilt({0.03f, -0.99f, 0.0f});  // laid flat
    RunFrames(1);
    EXPECT_EQ(truck->steer, 0.0f);
}

}  // namespace
