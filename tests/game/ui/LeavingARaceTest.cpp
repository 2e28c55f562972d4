/*
 * Checks that a race's exit passes the destination's name to RaceUI's static loadingScreen hook
 * exactly once, whether or not a fade to black comes first. The fixture fills the hook with a
 * recorder that loads nothing, so the race must still be the active scene afterwards. Build makes
 * a new race scene for each of the two cases.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIFactory.h"
#include "game/hud/RaceUI.h"
#include "tests/support/EngineTest.h"

namespace {

using game::RaceUI;

// The race's ways out after its fade to black still go through the loading screen, so the player
// sees the bar instead of a frozen black frame.
class LeavingARaceTest : public test::EngineTest {
protected:
    LeavingARaceTest() {
        eng::PreferenceStore::OpenInMemory();
        eng::SceneManager::Register("Main Menu", [](eng::Scene&) {});
        eng::SceneManager::Register("Race", [](eng::Scene&) {});
        RaceUI::loadingScreen = [this](const std::string& scene) { asked.push_back(scene); };
    }
    ~LeavingARaceTest() override {
        // The hook is static and its lambda captures this fixture, so it must be emptied before
        // the fixture is gone.
        RaceUI::loadingScreen = nullptr;
        eng::PreferenceStore::Close();
    }

    RaceUI& Build(bool fade) {
        RaceUI* made = nullptr;
        LoadScene(
            [&](eng::Scene&) {
                eng::GameObject* canvas = eng::UIFactory::CreateCanvas("Screens", 0);
                made = canvas->AddComponent<RaceUI>();
                made->fadeOnStart = false;
                made->fadeOnExit = fade;
                made->fadeSpeed = 5.0f;
                if (fade)
                    made->screenFade =
                        eng::UIFactory::CreateImage("Fade", &canvas->transform(), eng::Color(0, 0, 0, 0));
            },
            "Race");
        RunFrames(1);
        return *made;
    }

    std::vector<std::string> asked;
};

TEST_F(LeavingARaceTest, ExitThroughTheFadeAndStraightOutBothUseTheLoadingScreen) {
    for (bool fade : {true, false}) {
        // The recorder is shared by both cases; without this the second would count the first
        // one's request too.
        asked.clear();
        RaceUI& ui = Build(fade);
        ui.Exit();
        // The wait also runs without the fade, so that a late second request would show up in the
        // count.
        RunSeconds(2.0);
        ASSERT_EQ(asked.size(), 1u) << (fade ? "with" : "without") << " the fade";
        EXPECT_EQ(asked[0], "Main Menu");
        EXPECT_EQ(eng::SceneManager::GetActiveScene().name(), "Race")
            << "the loading screen does the loading";
    }
}

}  // namespace
