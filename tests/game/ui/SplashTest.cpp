/*
 * Plays the start of the game from the Splash scene and checks when the menu comes, how the
 * privacy question holds it back and which services are alive afterwards. The fixture registers
 * the game's scenes and then puts a nearly empty one in the menu's place. StartGame loads the
 * splash and notes the load counter, which later shows that exactly one more load followed. The
 * half-second wait runs from the start if the privacy answer is already stored, and from the
 * button press if it is not.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/Scenes.h"
#include "content/arenas/ArenaPlans.h"
#include "content/tracks/TrackPlans.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/hud/RaceUI.h"
#include "game/profile/ExpGoldManager.h"
#include "game/profile/GameInitializer.h"
#include "game/profile/GameManager.h"
#include "game/profile/SaveUserData.h"
#include "game/profile/TimeManager.h"
#include "game/ui/AudioManager.h"
#include "game/ui/LoadingScreen.h"
#include "game/ui/SceneChange.h"
#include "tests/game/profile/ProfileTest.h"

namespace {

using eng::PreferenceStore;
using eng::SceneManager;

class SplashTest : public profiletest::ProfileTest {
protected:
    SplashTest() {
        // Has to run before the menu is registered below, so that the light scene is the one that
        // stays under that name. The menu still has build index 1 then, which the scene switch
        // test relies on.
        content::RegisterScenes();
        // A light stand-in for the menu: what matters here is when it comes, not what it holds.
        SceneManager::Register("Main Menu", [](eng::Scene&) { eng::GameObject::Create("MenuThing"); });
        SceneManager::AddAlias("Menu", "Main Menu");
    }

    void StartGame() {
        ASSERT_TRUE(engine.LoadSceneNow("Splash"));
        // Taken after the splash's own load, so a later value of loadsAtStart + 1 means one load:
        // the menu's.
        loadsAtStart = engine.stats().sceneLoads;
        RunFrames(1);
    }
    std::string active() const { return SceneManager::GetActiveScene().name(); }
    eng::GameObject* privacyPanel() const {
        eng::GameObject* canvas = eng::GameObject::Find("PrivacyCanvas");
        if (!canvas) return nullptr;
        // The search through the canvas's transform finds the panel even while it is hidden; the
        // next test needs a panel that exists but is inactive. Null means that the canvas or the
        // panel is missing.
        eng::Transform* panel = canvas->transform().Find("PrivacyPanel");
        return panel ? &panel->gameObject() : nullptr;
    }

    uint64_t loadsAtStart = 0;
};

TEST_F(SplashTest, ALaterRunGoesToTheMenuAfterHalfASecondNotEarlierAndLoadsItOnce) {
    PreferenceStore::SetInt("PrivacyPolicySet", 1);
    StartGame();
    ASSERT_NE(privacyPanel(), nullptr);
    EXPECT_FALSE(privacyPanel()->activeInHierarchy()) << "answered before";
    // Together with the frame run by StartGame this stays just short of the half second; the 0.2 s
    // that follow carry the total to about 0.66 s, past it.
    RunSeconds(0.44);
    EXPECT_EQ(active(), "Splash");
    RunSeconds(0.2);
    EXPECT_EQ(active(), "Main Menu");
    // Long enough for a second request for the menu, if there were one, to appear in the counter.
    RunSeconds(2.0);
    EXPECT_EQ(engine.stats().sceneLoads, loadsAtStart + 1)
        << "the splash and the initializer ask once between them";
    ASSERT_NE(game::LoadingScreen::instance, nullptr);
    EXPECT_EQ(game::LoadingScreen::instance->loadsShown(), 1);
}

TEST_F(SplashTest, TheFirstRunWaitsForThePrivacyAnswer) {
    struct Case {
        const char* button;
        bool coinsBefore;
    } cases[] = {{"AcceptButton", false}, {"DeclineButton", false}, {"AcceptButton", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.coinsBefore ? " with coins" : ""));
        // Wipes the answer that the previous case stored; with it in place the panel would stay
        // hidden and the splash would not wait.
        PreferenceStore::DeleteAll();
        if (c.coinsBefore) PreferenceStore::SetInt("Currency", 250);
        StartGame();
        // Ten times the usual wait, so the splash is held by the unanswered question and not by a
        // timer.
        RunSeconds(5.0);
        EXPECT_EQ(active(), "Splash");
        ASSERT_NE(privacyPanel(), nullptr);
        EXPECT_TRUE(privacyPanel()->activeInHierarchy());

        eng::Transform* button = privacyPanel()->transform().Find(std::string("Window/") + c.button);
        ASSERT_NE(button, nullptr);
        button->gameObject().GetComponent<eng::Button>()->Press();
        EXPECT_EQ(PreferenceStore::GetInt("PrivacyPolicySet"), 1);
        // The default of -1 tells a missing key from a stored 0: a new profile must have had 0
        // written for it, while the existing 250 coins must be left as they were.
        EXPECT_EQ(PreferenceStore::GetInt("Currency", -1), c.coinsBefore ? 250 : 0);
        // The half second starts at the answer; the five seconds already spent on the splash do
        // not count towards it.
        RunSeconds(0.44);
        EXPECT_EQ(active(), "Splash");
        RunSeconds(0.2);
        EXPECT_EQ(active(), "Main Menu");
        RunSeconds(1.0);
        EXPECT_EQ(engine.stats().sceneLoads, loadsAtStart + 1);
    }
}

TEST_F(SplashTest, TheServicesStartWithTheSplashAndStayForTheMenu) {
    PreferenceStore::SetInt("PrivacyPolicySet", 1);
    StartGame();
    RunSeconds(1.0);
    ASSERT_EQ(active(), "Main Menu");
    ASSERT_NE(game::SaveUserData::instance, nullptr);
    EXPECT_FALSE(game::SaveUserData::instance->carPrefabs.empty()) << "with its catalogue";
    EXPECT_NE(game::GameManager::instance, nullptr);
    EXPECT_NE(game::ExpGoldManager::instance, nullptr);
    EXPECT_NE(game::TimeManager::instance, nullptr);
    ASSERT_NE(game::AudioManager::instance, nullptr);
    // Each name must lead to a source that also has its clip; a source without one would be found
    // but stay silent.
    for (const char* sound : {"Button", "CarPaint", "MenuNos", "ach", "MenuMusic"}) {
        eng::AudioSource* source = game::AudioManager::instance->SourceOf(sound);
        ASSERT_NE(source, nullptr) << sound;
        EXPECT_NE(source->clip(), nullptr) << sound;
    }
    EXPECT_NE(game::LoadingScreen::instance, nullptr);

    // Starting on the splash again (a second build) makes no second copies.
    std::vector<game::SaveUserData*> profiles;
    ASSERT_TRUE(engine.LoadSceneNow("Splash"));
    // The services from the first start are still alive here, so the count is taken two frames
    // after the reload, once the new scene has had time to run.
    RunFrames(2);
    eng::GameObject::FindObjectsOfType(profiles, true);
    EXPECT_EQ(profiles.size(), 1u);
}

TEST_F(SplashTest, TheSceneSwitchButtonGoesBetweenTheFirstTwoScenes) {
    PreferenceStore::SetInt("PrivacyPolicySet", 1);
    SceneManager::Register("Switch Test", [](eng::Scene&) {});
    game::SceneChange* change = nullptr;
    auto withButton = [&] {
        eng::GameObject* go = eng::GameObject::Create("SwitchButton");
        go->AddComponent<eng::Button>();
        change = go->AddComponent<game::SceneChange>();
        // The button has to outlive each scene it leaves; otherwise the pointer in change would
        // dangle after the first switch.
        eng::DontDestroyOnLoad(go);
    };
    LoadScene([&](eng::Scene&) { withButton(); }, "Switch Test");
    RunFrames(1);
    // An index of -1 is neither of the two scenes. The switch must go from there to 0, then from 0
    // to 1 and from 1 back to 0.
    ASSERT_EQ(SceneManager::GetActiveScene().buildIndex(), -1);
    // A background load takes as many frames as its preparation needs.
    auto runUntilLoaded = [&] {
        const std::string from = active();
        // Stops as soon as the active scene's name changes. The limit of 200 frames turns a load
        // that never finishes into a failed expectation instead of an endless loop.
        for (int f = 0; f < 200 && active() == from; ++f) RunFrames(1);
    };
    // Nothing in this test connects the button to ChangeScene, so this press shows that the
    // component does so itself. The later switches call the method directly.
    change->gameObject().GetComponent<eng::Button>()->Press();
    runUntilLoaded();
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 0);
    EXPECT_EQ(active(), "Splash");
    change->ChangeScene();
    runUntilLoaded();
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
    EXPECT_EQ(active(), "Main Menu");
    change->ChangeScene();
    runUntilLoaded();
    EXPECT_EQ(active(), "Splash");
}

TEST_F(SplashTest, EveryRaceSceneHasItsTitleAndTheRaceLeavesThroughTheLoadingScreen) {
    // Checked before StartGame, so the titles must be there without the splash having run.
    for (const content::TrackPlan& t : content::TrackPlans::All())
        EXPECT_EQ(game::LoadingScreen::titles[t.sceneName], t.title) << t.sceneName;
    for (const content::ArenaPlan& a : content::ArenaPlans::All())
        EXPECT_EQ(game::LoadingScreen::titles[a.sceneName], a.title) << a.sceneName;
    EXPECT_EQ(game::LoadingScreen::titles["Main Menu"], "MAIN MENU");

    PreferenceStore::SetInt("PrivacyPolicySet", 1);
    StartGame();
    RunSeconds(1.0);
    ASSERT_EQ(active(), "Main Menu");
    ASSERT_TRUE(game::RaceUI::loadingScreen);
    game::LoadingScreen& screen = *game::LoadingScreen::instance;
    // Calls the hook as a race does on its way out, which shows that the start of the game
    // connected it to the loading screen.
    game::RaceUI::loadingScreen("Track # 2");
    EXPECT_TRUE(screen.loading());
    EXPECT_EQ(screen.title->text(), content::TrackPlans::Named("Track # 2").title);
    for (int f = 0; f < 200 && screen.loading(); ++f) RunFrames(1);
    EXPECT_EQ(active(), "Track # 2");
    // The first of the two was the splash's load of the menu.
    EXPECT_EQ(screen.loadsShown(), 2);
}

}  // namespace
