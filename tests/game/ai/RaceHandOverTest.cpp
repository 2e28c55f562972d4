/*
 * Loads real track scenes and checks what the race hands to its opponent drivers: the stored
 * difficulty, control of the player's truck, and brake zones and nitro triggers to drive by. The
 * fixture opens a preference store in a temporary directory before the test body runs, so a
 * preference written there is in place for the scene load that follows. Racers are looked up in
 * the live scene, so their pointers are fetched again after a load.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/Scenes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/store/PreferenceStore.h"
#include "game/ai/Brakezone.h"
#include "game/ai/OpponentControl.h"
#include "game/race/RaceLinks.h"
#include "game/race/RaceManager.h"
#include "game/race/Statistics.h"
#include "game/vehicles/CarDrive.h"
#include "game/vehicles/LightDrive.h"
#include "game/vehicles/PlayerControl.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempDir.h"

namespace {

using game::AiDifficulty;
using game::OpponentControl;
using game::Statistics;

// The first track as the game loads it, with the race preferences a test stores first.
class RaceHandOverTest : public test::EngineTest {
protected:
    RaceHandOverTest() {
        eng::Log::SetQuiet(true);
        eng::PreferenceStore::Open(dir.path());
        content::RegisterScenes();
    }
    // The driver hook is global and outlives the fixture, so it is cleared here. This body runs
    // before the member dir is destroyed, so the store closes while its directory still exists.
    ~RaceHandOverTest() override {
        game::RaceLinks::addOpponentDriver = nullptr;
        eng::PreferenceStore::Close();
        eng::Log::SetQuiet(false);
    }
    std::vector<Statistics*> Racers() {
        std::vector<Statistics*> racers;
        eng::GameObject::FindObjectsOfType(racers);
        return racers;
    }
    test::TempDir dir;
};

TEST_F(RaceHandOverTest, TheRacesDifficultyIsEveryOpponentsDifficulty) {
    struct Case {
        const char* stored;
        AiDifficulty want;
        float wanderLo, wanderHi;
    };
    // Equal bounds pin a value: with 0.0 and 0.0, Hard passes only when the wander is exactly
    // zero.
    const Case cases[] = {
        {"Easy", AiDifficulty::Easy, 0.5f, 0.75f},
        {"Hard", AiDifficulty::Hard, 0.0f, 0.0f},
        {"Medium", AiDifficulty::Meduim, 0.1f, 0.25f},
    };
    for (const Case& c : cases) {
        // The preference has to be stored before the load, because the drivers take their
        // difficulty from the race being loaded.
        eng::PreferenceStore::SetString("AiDifficulty", c.stored);
        ASSERT_TRUE(engine.LoadSceneNow("Track # 1"));
        RunFrames(2);
        int opponents = 0;
        for (Statistics* s : Racers()) {
            if (s->isPlayer()) continue;
            auto* driver = s->GetComponent<OpponentControl>();
            ASSERT_NE(driver, nullptr) << s->racerDetails.racerName;
            ++opponents;
            EXPECT_EQ(driver->difficulty, c.want) << c.stored;
            EXPECT_GE(driver->accelerationWander, c.wanderLo) << c.stored;
            EXPECT_LE(driver->accelerationWander, c.wanderHi) << c.stored;
        }
        // Counting guards the loop above, which would pass without checking anything if no
        // opponents had been spawned.
        EXPECT_EQ(opponents, 7) << c.stored;
    }
}

TEST_F(RaceHandOverTest, TheHandedOverPlayersTruckIsTheDriversAloneUntilThePlayerTakesItBack) {
    ASSERT_TRUE(engine.LoadSceneNow("Track # 1"));
    RunFrames(2);
    Statistics* player = nullptr;
    for (Statistics* s : Racers())
        if (s->isPlayer()) player = s;
    ASSERT_NE(player, nullptr);
    eng::GameObject& truck = player->gameObject();
    // The player's controls writing a light drive, as on a truck that has one.
    auto* light = truck.AddComponent<game::LightDrive>();
    auto* input = truck.GetComponent<game::PlayerControl>();
    if (!input) input = truck.AddComponent<game::PlayerControl>();
    input->lightDrive = light;

    player->AIMode();
    auto* driver = truck.GetComponent<OpponentControl>();
    ASSERT_NE(driver, nullptr) << "the race asks content for the opponent driver";
    EXPECT_TRUE(truck.GetComponent<game::CarDrive>()->externallyControlled);
    // The same call is repeated after PlayerMode, where 1.0 reaches the throttle and -1.0 the
    // steering. The zeros here therefore come from the hand-over, not from the input.
    input->SendInputs(1.0f, 0.0f, -1.0f, 1.0f, true);
    EXPECT_EQ(light->throttle, 0.0f);
    EXPECT_EQ(light->handbrake, 0.0f);
    EXPECT_FALSE(light->usingNitro);

    player->PlayerMode();
    // Taking the truck back disables the driver component and leaves it on the truck, so the
    // pointer fetched earlier is still usable.
    EXPECT_FALSE(driver->enabled());
    input->SendInputs(1.0f, 0.0f, -1.0f, 1.0f, true);
    EXPECT_EQ(light->throttle, 1.0f);
    EXPECT_EQ(light->steer, -1.0f);
}

TEST_F(RaceHandOverTest, EveryTrackHasBrakeZonesTheOpponentsSlowFor) {
    for (int i = 1; i <= 10; ++i) {
        const std::string track = "Track # " + std::to_string(i);
        ASSERT_TRUE(engine.LoadSceneNow(track));
        std::vector<game::Brakezone*> zones;
        eng::GameObject::FindObjectsOfType(zones);
        // An empty list would make the range checks below pass unseen, so it is ruled out first.
        EXPECT_FALSE(zones.empty()) << track;
        for (const game::Brakezone* z : zones) {
            EXPECT_GE(z->targetSpeed, 35.0f) << track;
            EXPECT_LE(z->targetSpeed, 125.0f) << track;
        }
        std::vector<eng::GameObject*> nitro = eng::GameObject::FindGameObjectsWithTag("NitroTrigger");
        EXPECT_FALSE(nitro.empty()) << track;
    }
}

}  // namespace
