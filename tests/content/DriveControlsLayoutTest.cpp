/*
 * Builds the on-screen driving controls and checks that a thumb can use them on several screen
 * shapes. Each test shows one control panel at a time, confirms that it offers the expected
 * actions and steering, and passes the root object to CheckPlacement. That helper resizes the
 * screen, updates the layout and measures the controls collected by Targets. The controller type
 * is static state, so the fixture puts it back after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/hud/DriveControlsLayout.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputDriver.h"
#include "engine/math/Rect.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/OnScreenStick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/vehicles/CarMobileControls.h"
#include "game/vehicles/MobileControlManager.h"
#include "game/vehicles/SteeringWheel.h"
#include "game/vehicles/UIButton.h"
#include "game/vehicles/VehicleDriveSettings.h"
#include "tests/support/EngineTest.h"

namespace {

using content::DriveControlsLayout;
using eng::Rect;
using game::UIButton;
using Action = UIButton::ButtonAction;
using Type = game::VehicleDriveSettings::MobileControllerType;

struct Screen {
    int width, height;
    float dpi;  // of a phone this size, for the size of a touch target
};
// The shapes run from 4:3 to wider than 2:1, and the densities from 96 to 460 dpi, so margins and
// physical sizes are both put under strain.
const Screen kScreens[] = {{1280, 720, 96}, {2340, 1080, 460}, {2048, 1536, 264}, {1920, 1080, 400}};

// Every control a thumb can press in an object's subtree that is shown, with its name.
struct Target {
    std::string name;
    Rect rect;
};
std::vector<Target> Targets(eng::GameObject& root) {
    std::vector<Target> out;
    // Needs a RectTransform on the same object as the control. The rectangle is only as fresh as
    // the last layout update, so callers run that first.
    auto add = [&](eng::Component* c) {
        out.push_back({c->gameObject().name(), c->GetComponent<eng::RectTransform>()->screenRect()});
    };
    for (auto* b : root.GetComponentsInChildren<UIButton>()) add(b);
    for (auto* w : root.GetComponentsInChildren<game::steeringWheel>()) add(w);
    for (auto* s : root.GetComponentsInChildren<eng::OnScreenStick>()) add(s);
    return out;
}

class DriveControlsLayoutTest : public test::EngineTest {
protected:
    DriveControlsLayoutTest() { input.SetTouchScreenPresent(true); }
    ~DriveControlsLayoutTest() override {
        // The type outlives the test because it is static; without this reset the last value set
        // would leak into whatever runs next.
        game::VehicleDriveSettings::mobileControllerType = Type::TouchScreen;
    }

    // Lays the shown controls out on a screen and checks where each lands.
    void CheckPlacement(eng::GameObject& root, const Screen& s, const std::string& what) {
        // Order matters here: the size is set, the layout is updated from it, and only then are
        // the rectangles read.
        engine.GetSystem<eng::RenderSystem>().SetScreenSize(s.width, s.height);
        eng::UISystem::Get().UpdateLayout();
        const std::vector<Target> targets = Targets(root);
        ASSERT_FALSE(targets.empty()) << what;
        const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
        // Comes to 34 pixels at 96 dpi but 163 at 460 dpi, so a control of fixed pixel size that
        // passes on one screen may fail on another.
        const float minTarget = 9.0f / 25.4f * s.dpi;  // 9 mm in pixels
        for (size_t i = 0; i < targets.size(); ++i) {
            const Target& t = targets[i];
            const std::string at =
                what + " " + t.name + " at " + std::to_string(s.width) + "x" + std::to_string(s.height);
            // Screen y grows upwards. On 1280 x 720 a control must lie between 57.6 and 1222.4
            // across and between 28.8 and 396 up.
            EXPECT_GE(t.rect.xMin(), 0.045f * w) << at << ": inside the side margin";
            EXPECT_LE(t.rect.xMax(), 0.955f * w) << at << ": inside the side margin";
            EXPECT_GE(t.rect.yMin(), 0.04f * h) << at << ": above the home bar";
            EXPECT_LE(t.rect.yMax(), 0.55f * h) << at << ": the top stays clear for race texts";
            EXPECT_GE(std::min(t.rect.width, t.rect.height), minTarget) << at << ": big enough for a thumb";
            // Starting at i + 1 compares each pair once and keeps a control from being tested
            // against itself.
            for (size_t j = i + 1; j < targets.size(); ++j)
                EXPECT_FALSE(t.rect.Overlaps(targets[j].rect)) << at << " overlaps " << targets[j].name;
        }
    }

    eng::InputDriver input;
};

TEST_F(DriveControlsLayoutTest, TheCarDrivesPanelsHoldTheirControlsClearOfEdgesTopAndEachOther) {
    game::CarMobileControls* controls = nullptr;
    LoadScene([&](eng::Scene&) { controls = DriveControlsLayout::BuildCarControls(); });
    const char* names[] = {"touch screen", "gyro", "steering wheel", "joystick"};
    for (int type = 0; type < 4; ++type) {
        // The type is set before the frame runs, so that the controls can react to it and show the
        // matching panel.
        game::VehicleDriveSettings::mobileControllerType = static_cast<Type>(type);
        RunFrames(1);
        // Panels are indexed by the numeric value of the controller type, in the same order as the
        // names array.
        eng::GameObject* panel = controls->panels[static_cast<size_t>(type)].get();
        ASSERT_NE(panel, nullptr) << names[type];
        ASSERT_TRUE(panel->activeInHierarchy()) << names[type];
        std::vector<Action> actions;
        for (auto* b : panel->GetComponentsInChildren<UIButton>()) actions.push_back(b->buttonAction);
        for (Action a : {Action::Accelerate, Action::Brake, Action::Handbrake, Action::Nitro})
            EXPECT_NE(std::find(actions.begin(), actions.end(), a), actions.end()) << names[type];
        const bool steerButtons =
            std::find(actions.begin(), actions.end(), Action::SteerLeft) != actions.end() &&
            std::find(actions.begin(), actions.end(), Action::SteerRight) != actions.end();
        // Each way of steering belongs to one type: buttons to 0, the wheel to 2, the stick to 3.
        // The gyro panel, type 1, must have none of them.
        EXPECT_EQ(steerButtons, type == 0) << names[type];
        EXPECT_EQ(panel->GetComponentInChildren<game::steeringWheel>() != nullptr, type == 2) << names[type];
        EXPECT_EQ(panel->GetComponentInChildren<eng::OnScreenStick>() != nullptr, type == 3) << names[type];
        // Passes the whole controls object rather than the panel, so controls shown outside the
        // panel are measured and checked for overlap too.
        for (const Screen& s : kScreens) CheckPlacement(controls->gameObject(), s, names[type]);
    }
    for (auto* b : controls->raceButtons->GetComponentsInChildren<UIButton>())
        EXPECT_NE(b->GetComponent<eng::Button>(), nullptr) << b->gameObject().name() << " can be clicked";
}

TEST_F(DriveControlsLayoutTest, TheTouchAndTiltPanelsHoldTheirControlsClearOfEdgesTopAndEachOther) {
    game::MobileControlManager* manager = nullptr;
    LoadScene([&](eng::Scene&) { manager = DriveControlsLayout::BuildMobileControls(); });
    // No further frame runs in the loop below, so the panel choice made there with SetActive
    // stands while the layout is measured.
    RunFrames(1);
    struct Case {
        eng::GameObject* shown;
        eng::GameObject* hidden;
        const char* what;
        bool steerButtons;
    };
    const Case cases[] = {{manager->touchPanel.get(), manager->tiltPanel.get(), "touch panel", true},
                          {manager->tiltPanel.get(), manager->touchPanel.get(), "tilt panel", false}};
    for (const Case& c : cases) {
        c.shown->SetActive(true);
        c.hidden->SetActive(false);
        std::vector<Action> actions;
        for (auto* b : c.shown->GetComponentsInChildren<UIButton>()) actions.push_back(b->buttonAction);
        // Respawn, camera and pause are required inside these panels, in addition to the four
        // driving actions asked of the car panels.
        for (Action a : {Action::Accelerate, Action::Brake, Action::Handbrake, Action::Nitro, Action::Respawn,
                         Action::SwitchCamera, Action::Pause})
            EXPECT_NE(std::find(actions.begin(), actions.end(), a), actions.end()) << c.what;
        EXPECT_EQ(std::find(actions.begin(), actions.end(), Action::SteerLeft) != actions.end(),
                  c.steerButtons);
        for (const Screen& s : kScreens) CheckPlacement(manager->gameObject(), s, c.what);
    }
}

}  // namespace
