/*
 * Checks that each profile manager exists once, however often its scene is loaded. One registered
 * scene creates all four managers and another creates none; going from the first to the second and
 * back makes a duplicate set appear beside the survivors. The tests compare the instance slots
 * with the pointers taken at the start, count the living copies, and then use the survivors to see
 * that they still work.
 */
#include <vector>

#include "content/catalogue/Catalogue.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/profile/ExpGoldManager.h"
#include "game/profile/GameManager.h"
#include "game/profile/SaveUserData.h"
#include "game/profile/TimeManager.h"
#include "tests/game/profile/ProfileTest.h"

using eng::PreferenceStore;
using namespace game;

namespace {

class ProfileSingletonTest : public profiletest::ProfileTest {
protected:
    ProfileSingletonTest() {
        // The start-up scene holds the profile objects; loading it again brings a second set.
        eng::SceneManager::Register("Profile Start", [](eng::Scene&) {
            // Each manager gets an object of its own, so one can be destroyed without taking the
            // others along.
            content::FillCatalogue(*eng::GameObject::Create("SaveUserData")->AddComponent<SaveUserData>());
            eng::GameObject::Create("GameManager")->AddComponent<GameManager>();
            eng::GameObject::Create("ExpGoldManager")->AddComponent<ExpGoldManager>();
            eng::GameObject::Create("TimeManager")->AddComponent<TimeManager>();
        });
        eng::SceneManager::Register("Profile Elsewhere",
                                    [](eng::Scene&) { eng::GameObject::Create("Track"); });
    }

    template <class T>
    int livingCopies() {
        // Goes through every running scene, because a survivor need not be in the active one.
        // Objects already marked destroyed are skipped, and only root objects are looked at.
        int count = 0;
        engine.ForEachRunningScene([&](eng::Scene& scene) {
            for (eng::GameObject* root : scene.GetRootGameObjects())
                if (!root->isDestroyed() && root->GetComponent<T>()) ++count;
        });
        return count;
    }
};

TEST_F(ProfileSingletonTest, ASecondProfileObjectIsDestroyedAndTheFirstKeepsServing) {
    ASSERT_TRUE(engine.LoadSceneNow("Profile Start"));
    RunFrames(2);
    SaveUserData* profile = SaveUserData::instance;
    GameManager* gameManager = GameManager::instance;
    ExpGoldManager* xp = ExpGoldManager::instance;
    TimeManager* clock = TimeManager::instance;
    ASSERT_TRUE(profile && gameManager && xp && clock);
    // Remembered so that a repeated first run, which would draw new colours, can be noticed later.
    const SaveUserData::HSV firstColour = profile->getCarColor(0);
    profile->setSelectedCar(4);
    PreferenceStore::SetInt("ownCar0", 1);

    // This scene has no managers, so a slot still filled afterwards can only hold the old object.
    eng::SceneManager::LoadScene("Profile Elsewhere");
    RunFrames(2);
    EXPECT_EQ(eng::SceneManager::GetActiveScene().name(), "Profile Elsewhere");
    EXPECT_EQ(SaveUserData::instance, profile) << "the profile lives across scene loads";

    // The second set is created by this load and must be gone again within the two frames below.
    eng::SceneManager::LoadScene("Profile Start");
    RunFrames(2);
    EXPECT_EQ(SaveUserData::instance, profile);
    EXPECT_EQ(GameManager::instance, gameManager);
    EXPECT_EQ(ExpGoldManager::instance, xp);
    EXPECT_EQ(TimeManager::instance, clock);
    EXPECT_EQ(livingCopies<SaveUserData>(), 1);
    EXPECT_EQ(livingCopies<GameManager>(), 1);
    EXPECT_EQ(livingCopies<ExpGoldManager>(), 1);
    EXPECT_EQ(livingCopies<TimeManager>(), 1);

    // The registered objects still answer, and the copies' item-0 writes changed nothing stored.
    EXPECT_EQ(profile->getSelectedCar(), 4);
    EXPECT_EQ(profile->checkCarAvailability(0), 1);
    EXPECT_EQ(profile->getCarColor(0).h, firstColour.h) << "no second first run";
    // Writing and reading after the duplicates are gone shows that their removal did not take the
    // survivor's working state along.
    profile->setOwnNos(3);
    EXPECT_EQ(profile->checkNosAvailabilty(3), 1);
    EXPECT_EQ(xp->getPlayerCurrentLevelExp(), 100);
    clock->saveDate();
    EXPECT_TRUE(PreferenceStore::HasKey("lastSavedDate"));
}

TEST_F(ProfileSingletonTest, TheSlotEmptiesWhenTheRegisteredObjectGoes) {
    ASSERT_TRUE(engine.LoadSceneNow("Profile Start"));
    RunFrames(1);
    ASSERT_NE(SaveUserData::instance, nullptr);
    eng::Object::Destroy(SaveUserData::instance->gameObject());
    eng::Object::Destroy(TimeManager::instance->gameObject());
    // No frame runs between Destroy and these checks, so the slots must read empty at once.
    EXPECT_EQ(SaveUserData::instance, nullptr);
    EXPECT_EQ(TimeManager::instance, nullptr);
    // Its object was not destroyed, so its slot stays filled.
    EXPECT_NE(GameManager::instance, nullptr);
}

}  // namespace
