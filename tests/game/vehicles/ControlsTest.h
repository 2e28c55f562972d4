#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/InputDriver.h"
#include "engine/render/RenderSystem.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UISystem.h"
#include "game/vehicles/CarMobileControls.h"
#include "game/vehicles/InputManager.h"
#include "game/vehicles/MobileControlManager.h"
#include "game/vehicles/PlayerControl.h"
#include "game/vehicles/SteeringWheel.h"
#include "game/vehicles/UIButton.h"
#include "game/vehicles/VehicleDriveSettings.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempDir.h"

namespace controlstest {

// A headless engine at 1280 x 720 with a real store in a temporary folder, the input driver, and the
// controls' shared settings put back to a fresh run's.
class ControlsTest : public test::EngineTest {
protected:
    ControlsTest() {
        ResetShared();
        engine.GetSystem<eng::RenderSystem>().SetScreenSize(1280, 720);
        engine.GetSystem<eng::EventSystem>();  // as the app makes it
        EXPECT_TRUE(eng::PreferenceStore::Open(dir.path()));
    }
    ~ControlsTest() override {
        eng::PreferenceStore::Close();
        ResetShared();
    }
    static void ResetShared() {
        game::steeringWheel::input = 0.0f;
        game::PlayerControl::raceManagerRespawn = nullptr;
        game::PlayerControl::raceManagerPause = nullptr;
        game::VehicleDriveSettings::mobileControllerType =
            game::VehicleDriveSettings::MobileControllerType::TouchScreen;
    }

    // An on-screen driving button in a canvas or panel, 200 canvas units square.
    static game::UIButton* AddButton(eng::Transform* parent, game::UIButton::ButtonAction action,
                                     eng::Vector2 anchor, eng::Vector2 position = {}) {
        eng::Image* image = eng::UIFactory::CreateImage("Button", parent, eng::Color::white());
        eng::UIFactory::Place(&image->gameObject(), anchor, position, {200, 200});
        auto* b = image->gameObject().AddComponent<game::UIButton>();
        b->buttonAction = action;
        return b;
    }
    static eng::Transform* Canvas(const std::string& name = "Canvas") {
        return &eng::UIFactory::CreateCanvas(name)->transform();
    }
    static eng::Vector2 Centre(const eng::Component* c) {
        eng::UISystem::Get().UpdateLayout();
        return c->GetComponent<eng::RectTransform>()->screenRect().center();
    }
    // A finger held on a widget from the next frame on; Lift takes it away.
    void Hold(const eng::Component* c, int finger = 1) { input.TouchDown(finger, Centre(c)); }
    void Lift(int finger = 1) { input.TouchUp(finger); }

    test::TempDir dir{"dustbowl-controls"};
    eng::InputDriver input;
};

}  // namespace controlstest
