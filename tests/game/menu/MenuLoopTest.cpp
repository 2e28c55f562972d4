/*
 * Plays the game from the splash to the result and back to the menu through key presses, then
 * checks the choices and coins against the preference store and the player data. Choose finds a
 * button with FocusByKeys, which tries out the moves on the event system and then replays the best
 * way as real presses. RunUntilShown waits for each scene change. The one test is a single chain,
 * so each step relies on the scene, focus and stored values the steps before it left.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "content/scene/RaceAutopilot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputDriver.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Format.h"
#include "engine/render/RenderSystem.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/menu/MenuManager.h"
#include "game/profile/PlayerData.h"
#include "game/race/RaceManager.h"
#include "game/ui/LoadingScreen.h"
#include "tests/game/profile/ProfileTest.h"

namespace {

using eng::GameObject;
using eng::KeyCode;
using eng::MoveDirection;
using eng::PreferenceStore;
using eng::SceneManager;
using game::MenuManager;
using game::RaceManager;

// The whole game in one process, headless, played with the keyboard only: the splash, the privacy
// question, the menu, a race driven by the autopilot, the result and the way back.
class MenuLoopTest : public profiletest::ProfileTest {
protected:
    MenuLoopTest() {
        // A fixed screen size gives the same layout on every run, whatever display the machine
        // has.
        engine.GetSystem<eng::RenderSystem>().SetScreenSize(1280, 720);
        content::RegisterScenes();
        events().readsInput = true;
    }

    std::string active() const { return SceneManager::GetActiveScene().name(); }
    eng::EventSystem& events() { return engine.GetSystem<eng::EventSystem>(); }
    GameObject* selected() { return events().currentSelectedGameObject(); }
    // No loading screen at all also counts as settled.
    bool settled() const { return !game::LoadingScreen::instance || !game::LoadingScreen::instance->loading(); }

    // Runs until the scene is active and its loading screen has gone, or the time is up.
    bool RunUntilShown(const std::string& scene, double seconds = 10.0) {
        // Counts game time in frames of 0.02 s, not wall time, so ten seconds are about 500 frames
        // however long they take to run. The check comes before the frame, so a scene already
        // shown costs none.
        for (double t = 0; t < seconds; t += 0.02) {
            if (active() == scene && settled()) return true;
            RunFrames(1);
        }
        return false;
    }
    // Takes one frame with the key down and one with it up, so that pressing the same key twice in
    // a row counts as two presses.
    void Key(KeyCode key) {
        input.PressKey(key);
        RunFrames(1);
        input.ReleaseKey(key);
        RunFrames(1);
    }
    // Moves the focus to the named button with the arrow keys, by the shortest way the moves give.
    bool FocusByKeys(const std::string& target) {
        // The search below runs without any frames in between, so the layout is brought up to date
        // first.
        eng::UISystem::Get().UpdateLayout();
        GameObject* start = selected();
        // Breadth-first search over the focusable objects. `path` holds the moves to each object
        // and also marks it as visited, and since objects are reached in order of distance, the
        // first way found is a shortest one. The start may be null when nothing has the focus.
        std::map<GameObject*, std::vector<MoveDirection>> path{{start, {}}};
        std::vector<GameObject*> queue{start};
        std::vector<MoveDirection> way;
        bool found = false;
        for (size_t i = 0; i < queue.size() && !found; ++i) {
            GameObject* at = queue[i];
            if (at && at->name() == target) {
                way = path[at];
                found = true;
                break;
            }
            for (MoveDirection d : {MoveDirection::Up, MoveDirection::Down, MoveDirection::Left, MoveDirection::Right}) {
                // Sets the focus on the object under study and lets the event system make the
                // move, so the search follows the game's own navigation. A move that leads nowhere
                // ends on `at`, which is already in `path`, and is dropped.
                events().SetSelectedGameObject(at);
                events().Navigate(d);
                GameObject* next = selected();
                if (path.count(next)) continue;
                path[next] = path[at];
                path[next].push_back(d);
                queue.push_back(next);
            }
        }
        // The search has moved the focus about; the key presses only lead to the target if they
        // begin where it began.
        events().SetSelectedGameObject(start);
        if (!found) return false;
        for (MoveDirection d : way) {
            // Indexed by the number of the MoveDirection, so this order has to match the enum:
            // left, up, right, down.
            const KeyCode keys[] = {KeyCode::LeftArrow, KeyCode::UpArrow, KeyCode::RightArrow, KeyCode::DownArrow};
            Key(keys[static_cast<int>(d)]);
        }
        return selected() && selected()->name() == target;
    }
    // Focus and press with Return, times over.
    void Choose(const std::string& button, int times = 1) {
        // A failed ASSERT leaves only this helper: no key is pressed, but the calling test goes
        // on.
        ASSERT_TRUE(FocusByKeys(button)) << button;
        for (int i = 0; i < times; ++i) Key(KeyCode::Return);
    }

    eng::InputDriver input;
};

TEST_F(MenuLoopTest, ANewPlayerRacesFromTheMenuAndComesBackWithTheCoins) {
    ASSERT_EQ(SceneManager::NameAtBuildIndex(0), "Splash");
    ASSERT_TRUE(engine.LoadSceneNow(SceneManager::NameAtBuildIndex(0)));
    RunSeconds(1.0);
    ASSERT_EQ(active(), "Splash") << "the privacy question holds the splash";
    GameObject* privacy = GameObject::Find("PrivacyCanvas");
    ASSERT_NE(privacy, nullptr);
    ASSERT_TRUE(privacy->activeInHierarchy());
    Key(KeyCode::Return);  // the first key only takes the focus: ACCEPT
    ASSERT_NE(selected(), nullptr);
    EXPECT_EQ(selected()->name(), "AcceptButton");
    Key(KeyCode::Return);
    EXPECT_EQ(PreferenceStore::GetInt("PrivacyPolicySet"), 1);
    ASSERT_TRUE(RunUntilShown("Main Menu"));
    ASSERT_NE(MenuManager::instance, nullptr);
    const int coinsBefore = game::PlayerData::currency;

    // PLAY has the focus; the track screen opens on its RACE button.
    ASSERT_NE(selected(), nullptr);
    EXPECT_EQ(selected()->name(), "PlayButton");
    Key(KeyCode::Return);
    ASSERT_EQ(MenuManager::instance->state, MenuManager::State::TrackSelect);
    Choose("NextArrow");
    ASSERT_EQ(MenuManager::trackIndex, 1);
    ASSERT_EQ(MenuManager::menuTracks[1].sceneName, "Track # 2");
    // Three steps down from four opponents leave one. A single lap against one opponent also keeps
    // the simulated race short.
    Choose("LAPSMinus", 2);
    Choose("OPPONENTSMinus", 3);
    EXPECT_EQ(MenuManager::menuTracks[1].laps, 1);
    EXPECT_EQ(MenuManager::menuTracks[1].aiCount, 1);
    Choose("RaceButton");
    ASSERT_TRUE(RunUntilShown("Track # 2"));
    ASSERT_NE(RaceManager::instance, nullptr);
    // The choices made in the menu reach the race scene through the store, so they are checked
    // there after the load.
    EXPECT_EQ(PreferenceStore::GetInt("Laps"), 1);
    EXPECT_EQ(PreferenceStore::GetInt("Opponents"), 1);

    auto* pilot = GameObject::Create("Autopilot")->AddComponent<content::RaceAutopilot>();
    // With quitting off and the restart set out of reach, the finished race stays on its result
    // for the key presses below.
    pilot->quitWhenDone = false;
    pilot->restartAfter = 1e9f;
    // Gives up after 300 s of game time, or 15000 frames, so a race that never ends fails the
    // check below instead of hanging the run.
    for (double t = 0; t < 300 && RaceManager::instance->raceState != RaceManager::RaceState::Complete; t += 0.02)
        RunFrames(1);
    ASSERT_EQ(RaceManager::instance->raceState, RaceManager::RaceState::Complete);
    RunSeconds(0.5);
    // The prize is measured and not fixed, so the test holds for any payout above zero. The same
    // amount must then turn up in the store and on the menu's label.
    const int paid = game::PlayerData::currency - coinsBefore;
    EXPECT_GT(paid, 0);

    Key(KeyCode::Return);  // focus CONTINUE
    ASSERT_NE(selected(), nullptr);
    EXPECT_EQ(selected()->name(), "ContinueButton");
    Key(KeyCode::Return);
    ASSERT_TRUE(RunUntilShown("Main Menu"));
    ASSERT_NE(MenuManager::instance, nullptr);
    RunFrames(2);
    EXPECT_EQ(PreferenceStore::GetInt("Currency"), game::PlayerData::currency);
    EXPECT_EQ(PreferenceStore::GetInt("Currency"), coinsBefore + paid);
    ASSERT_TRUE(MenuManager::instance->currencyText);
    EXPECT_EQ(MenuManager::instance->currencyText->text(), eng::Format::N0(game::PlayerData::currency));

    // The next start on the same folder asks nothing and opens the menu.
    ReopenStore();
    ASSERT_TRUE(engine.LoadSceneNow("Splash"));
    RunFrames(1);
    GameObject* again = GameObject::Find("PrivacyCanvas");
    EXPECT_TRUE(!again || !again->transform().Find("PrivacyPanel")->gameObject().activeInHierarchy());
    // A limit of 2 s in place of the usual 10, as there is no question left to hold the splash.
    EXPECT_TRUE(RunUntilShown("Main Menu", 2.0));
    EXPECT_EQ(game::PlayerData::currency, coinsBefore + paid);
}

}  // namespace
