/*
 * Drives LoadingScreen through whole scene loads and checks what the player would see: the
 * overlay's title, tip, percentage and bar, and the scene that ends up active. The fixture
 * registers two small scenes, one of them reachable by an alias as well, and Build starts from a
 * third that holds the screen. The screen survives the loads it covers, so the reference from
 * Build stays usable after them. Several tests compare the engine's load counter with a value
 * taken before the request, which shows that a scene was loaded once and not twice.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/menu/LoadingOverlay.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/LoadingScreen.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempDir.h"

namespace {

using eng::PreferenceStore;
using eng::SceneManager;
using game::LoadingScreen;

class LoadingScreenTest : public test::EngineTest {
protected:
    LoadingScreenTest() {
        PreferenceStore::Open(dir.path());
        SceneManager::Register("Main Menu", [](eng::Scene&) { eng::GameObject::Create("MenuThing"); });
        SceneManager::AddAlias("Menu", "Main Menu");
        SceneManager::Register("Track # 2", [](eng::Scene&) { eng::GameObject::Create("TrackThing"); });
        LoadingScreen::titles = {{"Track # 2", "Crossover Eight"}, {"Main Menu", "MAIN MENU"}};
    }
    ~LoadingScreenTest() override {
        PreferenceStore::Close();
        // The titles and the time scale are static and outlive the fixture; the paused-scene test
        // sets the scale to 0, which must not reach the next test.
        LoadingScreen::titles.clear();
        eng::Time::SetTimeScale(1.0f);
    }

    // A start-up scene holding the screen and its real overlay.
    LoadingScreen& Build() {
        LoadingScreen* made = nullptr;
        LoadScene(
            [&](eng::Scene&) {
                made = eng::GameObject::Create("LoadingScreen")->AddComponent<LoadingScreen>();
                content::LoadingOverlay::Build(*made);
                made->tips = {"tip one", "tip two", "tip three"};
            },
            "Start Up");
        // By the end of this frame the panel must be hidden; the overlay test asserts that before
        // it asks for a load.
        RunFrames(1);
        return *made;
    }
    std::string active() const { return SceneManager::GetActiveScene().name(); }
    // A screen without a panel counts as not shown, and so does a panel whose parent is switched
    // off.
    static bool shown(const LoadingScreen& s) { return s.panel && s.panel->activeInHierarchy(); }

    // As a member, the directory is made before the constructor body opens the store in it and
    // removed after the destructor body has closed the store.
    test::TempDir dir{"dustbowl-loading"};
};

TEST_F(LoadingScreenTest, WithoutAScreenTheLoadIsPlain) {
    EXPECT_TRUE(LoadingScreen::LoadLevel("Track # 2"));
    RunFrames(1);
    EXPECT_EQ(active(), "Track # 2");
    // The capture starts after the successful load, so the single error it counts belongs to the
    // unknown name.
    eng::LogCapture log;
    EXPECT_FALSE(LoadingScreen::LoadLevel("Nowhere"));
    EXPECT_EQ(log.countOf(eng::LogLevel::Error), 1);
}

TEST_F(LoadingScreenTest, TheOverlayCoversTheWholeLoadWithTitleTipAndAnHonestBar) {
    LoadingScreen& screen = Build();
    ASSERT_FALSE(shown(screen));
    // Build has already loaded a scene, so the count is compared with this value and not with
    // zero.
    const uint64_t loadsBefore = engine.stats().sceneLoads;
    ASSERT_TRUE(LoadingScreen::LoadLevel("Track # 2"));
    EXPECT_TRUE(shown(screen)) << "shown in the frame of the request";
    EXPECT_TRUE(screen.loading());
    EXPECT_EQ(screen.title->text(), "Crossover Eight");
    EXPECT_EQ(screen.tip->text(), "tip one");
    EXPECT_EQ(screen.percent->text(), "0%");

    float last = 0.0f;
    int newSceneFramesCovered = 0;  // frames that ran the new scene from their start, overlay still up
    for (int f = 0; f < 40 && shown(screen); ++f) {
        // Read before the frame runs, so the frame in which the scene changes still counts as not
        // arrived, and its bar must end below 1. Only a frame that began in the new scene may fill
        // the bar.
        const bool arrived = active() == "Track # 2";
        RunFrames(1);
        const float bar = screen.bar->fillAmount();
        EXPECT_GE(bar, last) << "frame " << f;
        last = bar;
        EXPECT_FLOAT_EQ(bar, screen.shownFraction());
        if (!arrived) {
            EXPECT_LT(bar, 1.0f) << "full only once the scene is live";
        }
        if (arrived && shown(screen)) ++newSceneFramesCovered;
    }
    EXPECT_EQ(active(), "Track # 2");
    EXPECT_FALSE(shown(screen));
    EXPECT_FALSE(screen.loading());
    EXPECT_FLOAT_EQ(last, 1.0f);
    EXPECT_EQ(screen.percent->text(), "100%");
    EXPECT_EQ(newSceneFramesCovered, 1)
        << "the new scene's first frame is drawn under the full bar, then it lifts";
    EXPECT_EQ(screen.loadsShown(), 1);
    EXPECT_EQ(engine.stats().sceneLoads, loadsBefore + 1);
    EXPECT_EQ(LoadingScreen::lastLoad.scene, "Track # 2");
    EXPECT_GT(LoadingScreen::lastLoad.seconds, 0.0);

    // The screen outlives the load; the next one shows the next tip and its own title.
    ASSERT_TRUE(LoadingScreen::LoadLevel("Menu"));
    // The titles have no entry for "Menu", so this text shows that the alias is resolved to "Main
    // Menu" before the title is looked up.
    EXPECT_EQ(screen.title->text(), "MAIN MENU");
    EXPECT_EQ(screen.tip->text(), "tip two");
    RunFrames(20);
    EXPECT_EQ(active(), "Main Menu");
    EXPECT_GT(LoadingScreen::firstInteractiveAt, 0.0);
    ASSERT_TRUE(LoadingScreen::LoadLevel("Track # 2"));
    EXPECT_EQ(screen.tip->text(), "tip three");
    RunFrames(20);
    // The scene asked for is already the active one; the load is accepted all the same. It is the
    // fourth load with three tips, so the tips start over.
    ASSERT_TRUE(LoadingScreen::LoadLevel("Track # 2"));
    EXPECT_EQ(screen.tip->text(), "tip one") << "round again";
}

TEST_F(LoadingScreenTest, ASecondRequestDuringALoadIsIgnored) {
    LoadingScreen& screen = Build();
    const uint64_t loadsBefore = engine.stats().sceneLoads;
    ASSERT_TRUE(LoadingScreen::LoadLevel("Main Menu"));
    RunFrames(1);
    // One refused request names the scene already on its way by its alias, the other names a
    // different scene. Neither is queued: the counter below rises by one only.
    EXPECT_FALSE(LoadingScreen::LoadLevel("Menu"));
    EXPECT_FALSE(LoadingScreen::LoadLevel("Track # 2"));
    RunFrames(20);
    EXPECT_EQ(active(), "Main Menu");
    EXPECT_EQ(engine.stats().sceneLoads, loadsBefore + 1);
    EXPECT_EQ(screen.loadsShown(), 1);
}

TEST_F(LoadingScreenTest, APreparedSceneIsTakenOverByItsLoadUnderEitherName) {
    LoadingScreen& screen = Build();
    const uint64_t loadsBefore = engine.stats().sceneLoads;
    // Prepared under the alias and asked for under the real name. A load that missed the prepared
    // scene and began again would push the counter up by two.
    LoadingScreen::Preload("Menu");
    RunFrames(10);
    EXPECT_EQ(active(), "Start Up") << "nothing comes in before it is asked for";
    EXPECT_FALSE(shown(screen));
    ASSERT_TRUE(LoadingScreen::LoadLevel("Main Menu"));
    RunFrames(10);
    EXPECT_EQ(active(), "Main Menu");
    EXPECT_EQ(engine.stats().sceneLoads, loadsBefore + 1);
    EXPECT_FALSE(shown(screen));
}

TEST_F(LoadingScreenTest, ALoadFromAPausedMutedSceneArrivesRunningAtTheStoredVolume) {
    Build();
    PreferenceStore::SetFloat("MasterVolume", 0.6f);
    // The load has to undo both settings: the scale goes back to 1, and the volume to the stored
    // 0.6 rather than to a fixed default.
    eng::Time::SetTimeScale(0.0f);
    eng::AudioListener::SetVolume(0.0f);
    ASSERT_TRUE(LoadingScreen::LoadLevel("Track # 2"));
    RunFrames(10);
    EXPECT_EQ(active(), "Track # 2") << "the overlay never waits on game time";
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(eng::AudioListener::volume(), 0.6f);
}

}  // namespace
