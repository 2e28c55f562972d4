/*
 * Checks the first-run privacy question and the timed move to the menu, using a real preference
 * store and an engine stepped by hand. Tests put keys in the store first, then load the start-up
 * scene and run one frame, so the initialiser has already decided about the panel when they look.
 * After that they answer or wait, and read the outcome from the stored keys and the active scene's
 * name.
 */
#include "content/catalogue/PrivacyPanel.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/profile/GameInitializer.h"
#include "tests/game/profile/ProfileTest.h"

using eng::PreferenceStore;
using game::GameInitializer;

namespace {

class GameInitializerTest : public profiletest::ProfileTest {
protected:
    GameInitializerTest() {
        eng::SceneManager::Register("Main Menu", [](eng::Scene&) { eng::GameObject::Create("Menu"); });
        eng::SceneManager::AddAlias("Menu", "Main Menu");
    }

    // The start-up scene: the initialiser and its privacy panel, hidden until it decides.
    void LoadStartUp(bool panelShownInScene = false) {
        LoadScene(
            [&](eng::Scene&) {
                // The builder fills the fixture's pointers, so a second load in the same test
                // replaces those of the scene before.
                panel = eng::GameObject::Create("PrivacyPanel");
                panel->SetActive(panelShownInScene);
                initializer = eng::GameObject::Create("GameInitializer")->AddComponent<GameInitializer>();
                initializer->panel = panel;
            },
            "Start Up");
        RunFrames(1);
    }
    std::string activeScene() const { return eng::SceneManager::GetActiveScene().name(); }

    eng::GameObject* panel = nullptr;
    GameInitializer* initializer = nullptr;
};

TEST_F(GameInitializerTest, FirstRunShowsThePanelAndEitherAnswerLeadsToTheMenu) {
    for (bool accept : {true, false}) {
        // The first pass leaves PrivacyPolicySet at 1; without this the second pass would find the
        // question already answered.
        PreferenceStore::DeleteAll();
        LoadStartUp();
        EXPECT_TRUE(panel->activeSelf()) << "the question waits for an answer";
        // Three seconds is far longer than the half-second wait checked below, so still being here
        // shows that no wait starts before an answer.
        RunSeconds(3.0);
        EXPECT_EQ(activeScene(), "Start Up");
        EXPECT_FALSE(PreferenceStore::HasKey("Currency"));

        if (accept)
            initializer->Accept();
        else
            initializer->Decline();
        // The default of -1 tells a stored 0 from a key that was never written.
        EXPECT_EQ(PreferenceStore::GetInt("Currency", -1), 0) << (accept ? "accept" : "decline");
        EXPECT_EQ(PreferenceStore::GetInt("PrivacyPolicySet"), 1);
        // The checks at 0.46 and 0.52 seconds after the answer bracket the wait from both sides.
        RunSeconds(0.46);
        EXPECT_EQ(activeScene(), "Start Up");
        RunSeconds(0.06);
        EXPECT_EQ(activeScene(), "Main Menu") << (accept ? "accept" : "decline");
    }
}

TEST_F(GameInitializerTest, ThePanelsButtonsAnswerTheQuestion) {
    for (const char* buttonName : {"AcceptButton", "DeclineButton"}) {
        PreferenceStore::DeleteAll();
        LoadScene(
            [&](eng::Scene&) {
                initializer = eng::GameObject::Create("GameInitializer")->AddComponent<GameInitializer>();
                panel = content::BuildPrivacyPanel(*initializer);
                // Hidden here, so a visible panel after the first frame is the initialiser's
                // doing.
                panel->SetActive(false);
            },
            "Start Up");
        RunFrames(1);
        ASSERT_EQ(initializer->panel.get(), panel);
        ASSERT_TRUE(panel->activeInHierarchy()) << "shown on the first run";
        auto* button = panel->transform().Find(std::string("Window/") + buttonName);
        ASSERT_NE(button, nullptr) << buttonName;
        button->gameObject().GetComponent<eng::Button>()->Press();
        EXPECT_EQ(PreferenceStore::GetInt("PrivacyPolicySet"), 1) << buttonName;
        EXPECT_EQ(PreferenceStore::GetInt("Currency", -1), 0) << buttonName;
        RunSeconds(0.52);
        EXPECT_EQ(activeScene(), "Main Menu") << buttonName;
    }
}

TEST_F(GameInitializerTest, SecondRunHidesThePanelKeepsTheBalanceAndLoadsTheMenu) {
    PreferenceStore::SetInt("PrivacyPolicySet", 1);
    PreferenceStore::SetInt("Currency", 4200);
    // The panel starts out shown, so finding it hidden proves that the initialiser hid it.
    LoadStartUp(true);
    EXPECT_FALSE(panel->activeSelf());
    RunSeconds(0.44);
    EXPECT_EQ(activeScene(), "Start Up");
    RunSeconds(0.08);
    EXPECT_EQ(activeScene(), "Main Menu");
    EXPECT_EQ(PreferenceStore::GetInt("Currency"), 4200);
}

TEST_F(GameInitializerTest, AnsweringKeepsABalanceThatIsAlreadyThere) {
    PreferenceStore::SetInt("Currency", 750);  // only the privacy flag went missing
    LoadStartUp();
    ASSERT_TRUE(panel->activeSelf());
    initializer->Accept();
    EXPECT_EQ(PreferenceStore::GetInt("Currency"), 750);
    EXPECT_EQ(PreferenceStore::GetInt("PrivacyPolicySet"), 1);
}

TEST_F(GameInitializerTest, TheMenuWaitRunsOnGameTime) {
    PreferenceStore::SetInt("PrivacyPolicySet", 1);
    LoadStartUp();
    // At half speed 0.9 real seconds are 0.45 of game time, too few; 0.2 more make 0.55, past the
    // wait.
    eng::Time::SetTimeScale(0.5f);
    RunSeconds(0.9);
    EXPECT_EQ(activeScene(), "Start Up");
    RunSeconds(0.2);
    EXPECT_EQ(activeScene(), "Main Menu");
    eng::Time::SetTimeScale(1.0f);
}

}  // namespace
