/*
 * Checks where the race HUD's boxes land on screen and what its buttons do, without reading any
 * pixels. The layout tests build the HUD, the driving controls and the boost bar in a bare scene,
 * write the longest texts into it, and compare screen rectangles for four control schemes on four
 * screen sizes. The button tests switch on one end-of-race or pause panel at a time, press a
 * button and look at which scene is active afterwards. The last test plays a real track from the
 * starting grid through a pause and back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "content/hud/BoostBar.h"
#include "content/hud/DriveControlsLayout.h"
#include "content/hud/HudMetrics.h"
#include "content/hud/RaceHudLayout.h"
#include "content/scene/RaceScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputDriver.h"
#include "engine/math/Rect.h"
#include "engine/render/RenderSystem.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/OnScreenStick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/hud/RaceUI.h"
#include "game/race/RaceManager.h"
#include "game/vehicles/CarMobileControls.h"
#include "game/vehicles/SteeringWheel.h"
#include "game/vehicles/UIButton.h"
#include "game/vehicles/VehicleDriveSettings.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempDir.h"

namespace {

using content::HudMetrics;
using eng::GameObject;
using eng::Rect;
using Type = game::VehicleDriveSettings::MobileControllerType;

constexpr const char* kRace = "HUD Layout Race";
constexpr const char* kMenu = "HUD Layout Menu";

struct Box {
    std::string name;
    Rect rect;
};

// Reads the rectangle as last laid out, so after a change of screen size Layout has to run first.
// The component's object must carry a RectTransform, since the pointer is used unchecked.
Rect RectOf(const eng::Component& c) { return c.GetComponent<eng::RectTransform>()->screenRect(); }

// What the race builds for the player's eyes and thumbs.
void BuildRaceHud(eng::Scene&) {
    content::RaceHudLayout::Build();
    // Keeps the controls showing even where no touch screen is reported, so there are thumb
    // targets to measure.
    content::DriveControlsLayout::BuildCarControls()->showWithoutTouchScreen = true;
    content::BoostBar::Build(HudMetrics::kBoostTop);
}

// The longest texts a race of eight shows, written where the race writes them.
void FillWorstCase(game::RaceUI& ui) {
    game::RacingUI& r = ui.racingUI;
    r.rank->SetText("Pos 8/8");
    r.lap->SetText("Lap 10/10");
    r.currentLapTime->SetText("Current 59:59:99");
    r.totalTime->SetText("Total 59:59:99");
    r.previousLapTime->SetText("Last 59:59:99");
    r.bestLapTime->SetText("Best 59:59:99");
    r.raceInfo->SetText("Hot Rod Hattie knocked out.");
    // Rows are switched on here as well as filled, so the overlap checks meet the standings at
    // their full length however many racers the scene holds.
    for (auto& row : r.inRaceStandings) {
        row->gameObject().SetActive(true);
        row->position->SetText("8");
        row->name->SetText("Hot Rod Hattie");
    }
    ui.vehicleUI.currentSpeed->SetText("188KMH");
    ui.vehicleUI.currentGear->SetText("-1");
}

// Every HUD box that is on screen while racing, each standings row by itself.
std::vector<Box> HudBoxes(game::RaceUI& ui) {
    const game::RacingUI& r = ui.racingUI;
    // The rank and the speed are measured by their parent's rectangle, because the panel behind
    // the text takes up more of the screen than the text itself.
    std::vector<Box> out{{"position plate", RectOf(*r.rank->transform().parent()->GetComponent<eng::RectTransform>())},
                         {"race info", RectOf(*r.raceInfo)},
                         {"speed cluster",
                          RectOf(*ui.vehicleUI.currentSpeed->transform().parent()->GetComponent<eng::RectTransform>())},
                         {"pause button", RectOf(*GameObject::Find("PauseButton")->GetComponent<eng::RectTransform>())}};
    for (size_t i = 0; i < r.inRaceStandings.size(); ++i)
        out.push_back({"standings row " + std::to_string(i + 1), RectOf(*r.inRaceStandings[i])});
    return out;
}

std::vector<Box> ThumbTargets(GameObject& controls) {
    // Gathers three kinds of control because the schemes differ in what they steer with. The list
    // is collected anew for each scheme and size, so it must not be kept across a Layout call.
    std::vector<Box> out;
    auto add = [&](eng::Component* c) { out.push_back({c->gameObject().name(), RectOf(*c)}); };
    for (auto* b : controls.GetComponentsInChildren<game::UIButton>()) add(b);
    for (auto* w : controls.GetComponentsInChildren<game::steeringWheel>()) add(w);
    for (auto* s : controls.GetComponentsInChildren<eng::OnScreenStick>()) add(s);
    return out;
}

// The minimap's viewport: a square 30 % of the height, 16 px from the top-right corner.
Rect MinimapRect(int w, int h) {
    // At 1280x720 the side is floor(216) = 216, so the square starts at x = 1280 - 16 - 216 = 1048
    // and y = 720 - 16 - 216 = 488. Since y grows upwards, its top edge is at 704.
    const float side = std::floor(h * 0.3f);
    return Rect(w - 16.0f - side, h - 16.0f - side, side, side);
}

class RaceHudLayoutTest : public test::EngineTest {
protected:
    RaceHudLayoutTest() {
        input.SetTouchScreenPresent(true);
        eng::SceneManager::Register(kRace, BuildRaceHud);
        eng::SceneManager::Register(kMenu, [](eng::Scene&) {});
        // Routes the name "Main Menu" to the empty scene, so a button that leaves the race ends in
        // kMenu and the test can compare that name.
        eng::SceneManager::AddAlias("Main Menu", kMenu);
    }
    // The controller type is static and outlives the fixture, so it is put back for the tests that
    // run later in the same process.
    ~RaceHudLayoutTest() override { game::VehicleDriveSettings::mobileControllerType = Type::TouchScreen; }

    void Layout(int w, int h) {
        // The size must be set before the layout pass, which then refreshes the rectangles at
        // once, with no frame run in between.
        engine.GetSystem<eng::RenderSystem>().SetScreenSize(w, h);
        eng::UISystem::Get().UpdateLayout();
    }

    eng::InputDriver input;
};

TEST_F(RaceHudLayoutTest, RaceTextsStayInsideTheMarginsClearOfTheMapThePedalsAndEachOther) {
    ASSERT_TRUE(engine.LoadSceneNow(kRace));
    RunFrames(1);
    game::RaceUI* ui = game::RaceUI::instance;
    ASSERT_NE(ui, nullptr);
    FillWorstCase(*ui);
    GameObject* controls = &game::CarMobileControls::instance->gameObject();
    GameObject* boost = GameObject::Find("BoostButton");
    ASSERT_NE(boost, nullptr);
    const struct {
        int w, h;
    } screens[] = {{1280, 720}, {1920, 1080}, {2340, 1080}, {2400, 1080}};
    // Labels for the failure messages, indexed by the number that is cast to the enum below, so
    // their order has to follow the enum's.
    const char* types[] = {"touch screen", "gyro", "steering wheel", "joystick"};
    for (int type = 0; type < 4; ++type) {
        game::VehicleDriveSettings::mobileControllerType = static_cast<Type>(type);
        // The type is only a static value; a frame has to run before the controls can react to it.
        RunFrames(1);
        for (auto s : screens) {
            Layout(s.w, s.h);
            const std::string at = std::string(types[type]) + " at " + std::to_string(s.w) + "x" + std::to_string(s.h);
            // HudMetrics margins are in canvas units on a canvas 1080 high. At 720 a unit is 0.667
            // px, so a margin of 30 units would be 20 px; widths do not enter into it. The half
            // pixel in the checks below absorbs rounding.
            const float units = s.h / 1080.0f;  // pixels per canvas unit on the HUD's canvas
            std::vector<Box> hud = HudBoxes(*ui);
            const std::vector<Box> thumbs = ThumbTargets(*controls);
            ASSERT_FALSE(thumbs.empty()) << at;
            const Rect map = MinimapRect(s.w, s.h);
            for (size_t i = 0; i < hud.size(); ++i) {
                const Box& b = hud[i];
                const std::string what = at + ": " + b.name;
                EXPECT_GE(b.rect.xMin(), HudMetrics::kSideMargin * units - 0.5f) << what << " inside the left margin";
                EXPECT_LE(b.rect.xMax(), s.w - HudMetrics::kSideMargin * units + 0.5f) << what;
                EXPECT_LE(b.rect.yMax(), s.h - HudMetrics::kTopMargin * units + 0.5f) << what << " below the top edge";
                // At a height of 720 no box may reach below y = 288, which leaves the lower part
                // of the screen to the thumbs.
                EXPECT_GE(b.rect.yMin(), s.h * 0.4f) << what << " keeps to the top of the screen";
                EXPECT_FALSE(b.rect.Overlaps(map)) << what << " covers the minimap";
                for (const Box& t : thumbs) EXPECT_FALSE(b.rect.Overlaps(t.rect)) << what << " under " << t.name;
                // Starting at i + 1 compares each pair once and never a box with itself.
                for (size_t j = i + 1; j < hud.size(); ++j)
                    EXPECT_FALSE(b.rect.Overlaps(hud[j].rect)) << what << " overlaps " << hud[j].name;
            }
            // The bar is kept out of the hud list because it need not obey the margins or the 40 %
            // limit; it only has to stay clear of the map, the thumbs and the other boxes.
            const Rect bar = RectOf(*boost->GetComponent<eng::RectTransform>());
            EXPECT_FALSE(bar.Overlaps(map)) << at << ": the boost bar covers the minimap";
            for (const Box& t : thumbs) EXPECT_FALSE(bar.Overlaps(t.rect)) << at << ": boost bar under " << t.name;
            for (const Box& b : hud) EXPECT_FALSE(bar.Overlaps(b.rect)) << at << ": boost bar over " << b.name;
        }
    }
    // The longest texts fit their boxes, so nothing runs into its neighbour.
    Layout(1920, 1080);
    std::vector<eng::Text*> texts;
    GameObject::Find("RacePanel")->GetComponentsInChildren(texts);
    // Compares the width a text would like with the width of its box, one unit of slack allowed.
    // Overlap checks alone would miss this, as they see the boxes and not the glyphs spilling out
    // of them.
    for (eng::Text* t : texts) {
        if (t->text().empty()) continue;
        EXPECT_LE(t->preferredSize().x, t->GetComponent<eng::RectTransform>()->size().x + 1.0f)
            << t->gameObject().name() << " \"" << t->text() << "\" is wider than its box";
    }
}

// Looks inside one panel because names repeat: both the pause and the fail panel have an
// "ExitButton", so a search of the whole scene could return the wrong one. Gives null for a null
// panel or an unknown name.
eng::Button* ButtonIn(GameObject* panel, const std::string& name) {
    if (!panel) return nullptr;
    for (eng::Button* b : panel->GetComponentsInChildren<eng::Button>(true))
        if (b->gameObject().name() == name) return b;
    return nullptr;
}

TEST_F(RaceHudLayoutTest, EveryScreenButtonLeavesTheRaceTheWayItSays) {
    using Panel = eng::Ref<GameObject> game::RaceUI::*;
    const struct {
        Panel panel;
        const char* button;
        const char* leadsTo;
    } cases[] = {{&game::RaceUI::pausePanel, "RestartButton", kRace},
                 {&game::RaceUI::pausePanel, "ExitButton", kMenu},
                 {&game::RaceUI::failRacePanel, "RetryButton", kRace},
                 {&game::RaceUI::failRacePanel, "ExitButton", kMenu},
                 {&game::RaceUI::raceCompletePanel, "RestartButton", kRace},
                 {&game::RaceUI::raceCompletePanel, "ContinueButton", kMenu}};
    for (const auto& c : cases) {
        const std::string what = std::string(c.button) + " leads to " + c.leadsTo;
        // Each case loads the race again, since the press before it may have ended in the menu or
        // replaced the UI.
        ASSERT_TRUE(engine.LoadSceneNow(kRace));
        RunFrames(1);
        ASSERT_NE(game::RaceUI::instance, nullptr);
        GameObject* panel = (game::RaceUI::instance->*c.panel).get();
        ASSERT_NE(panel, nullptr) << what;
        panel->SetActive(true);
        eng::Button* button = ButtonIn(panel, c.button);
        ASSERT_NE(button, nullptr) << what;
        // A restart leads back to a scene of the same name, so the name alone cannot show that
        // anything was loaded. This marker object vanishes only if the old scene was really torn
        // down.
        GameObject::Create("Before the press");
        button->Press();
        RunSeconds(3.0);
        EXPECT_EQ(eng::SceneManager::GetActiveScene().name(), c.leadsTo) << what;
        EXPECT_EQ(GameObject::Find("Before the press"), nullptr) << what << ": a fresh load";
    }
}

class RaceHudOnTheTrackTest : public test::EngineTest {
protected:
    RaceHudOnTheTrackTest() {
        content::RegisterScenes();
        eng::PreferenceStore::Open(dir.path());
    }
    // Runs before the members are destroyed, so the store is closed while its temporary directory
    // still exists. The grid flag is static and would otherwise carry over into later tests.
    ~RaceHudOnTheTrackTest() override {
        content::RaceScene::startingGrid = false;
        eng::PreferenceStore::Close();
    }
    test::TempDir dir;
};

TEST_F(RaceHudOnTheTrackTest, StartFromTheGridThenPauseAndResumeWithTheScreenButtons) {
    using State = game::RaceManager::RaceState;
    // Has to be set before the load, because the race is set up while the scene is built.
    content::RaceScene::startingGrid = true;
    ASSERT_TRUE(engine.LoadSceneNow("Track # 1"));
    RunSeconds(2.0);
    game::RaceManager* race = game::RaceManager::instance;
    game::RaceUI* ui = game::RaceUI::instance;
    ASSERT_NE(race, nullptr);
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(race->raceState, State::StartingGrid) << "the race waits for the player";
    ASSERT_TRUE(ui->startingGridPanel->activeInHierarchy());
    eng::Button* start = ButtonIn(ui->startingGridPanel.get(), "StartButton");
    ASSERT_NE(start, nullptr);
    start->Press();
    // Waits for the race's own delay plus four seconds for the count itself, so a different
    // countdownDelay does not upset the test.
    RunSeconds(race->countdownDelay + 4.0);
    ASSERT_EQ(race->raceState, State::Racing) << "START counts down and starts the race";
    eng::Button* pause = GameObject::Find("PauseButton")->GetComponent<eng::Button>();
    pause->Press();
    RunFrames(2);
    EXPECT_EQ(race->raceState, State::Paused) << "the HUD's pause button";
    ASSERT_TRUE(ui->pausePanel->activeInHierarchy());
    ButtonIn(ui->pausePanel.get(), "ResumeButton")->Press();
    RunFrames(2);
    EXPECT_EQ(race->raceState, State::Racing) << "RESUME";
    EXPECT_FALSE(ui->pausePanel->activeInHierarchy());
}

}  // namespace
