/*
 * Tests what a held boost does to a truck's torque, revs and top speed, and which trucks and
 * scenes get it. Truck loads a new scene with ground, one truck and a BoostManager, and points
 * boost at that manager. The tests then set isPressing or press the nitro key, run frames and read
 * the truck back, since the change takes effect while frames run. A second call to Truck starts
 * another scene, so references from the earlier one should not be used after it.
 */
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputDriver.h"
#include "game/profile/SaveUserData.h"
#include "game/vehicles/BoostManager.h"
#include "game/vehicles/CarDrive.h"
#include "tests/game/vehicles/DriveFixture.h"

namespace {

using game::CarDrive;

class BoostDriveTest : public vehicletest::DriveFixture {
protected:
    // A truck on flat ground in a scene with a boost button (its bar never runs out unless asked).
    CarDrive& Truck(const std::string& scene = "Test", const std::string& tag = "Player") {
        CarDrive* d = nullptr;
        LoadScene([&](eng::Scene&) {
            BuildGround();
            d = &SpawnTruck(0);
            d->gameObject().SetTag(tag);
            boost = eng::GameObject::Create("BoostBar")->AddComponent<game::BoostManager>();
        }, scene);
        RunFrames(50);
        return *d;
    }
    // Holds the button down for `frames` frames, pressing it again whenever the bar ran out.
    void HoldBoost(int frames) {
        for (int i = 0; i < frames; ++i) {
            // The manager clears the flag when the bar is spent. Setting it again works because
            // Truck gives the manager no boosterButton to hide, so the boost stays available and
            // the bar starts again from full.
            boost->isPressing = true;
            RunFrames(1);
        }
    }
    game::BoostManager* boost = nullptr;
    eng::InputDriver input;
};

TEST_F(BoostDriveTest, ThePlayersTruckBoostsWhileTheButtonIsHeldWhateverTheThrottle) {
    CarDrive& d = Truck();
    Write(d, 0.0f, 0.0f);
    boost->isPressing = true;
    RunFrames(1);
    EXPECT_TRUE(d.isBoosting());
    EXPECT_FLOAT_EQ(d.engine.maxEngineTorque, 850.0f);
    EXPECT_NEAR(d.topSpeed(), 300.0f, 1e-3f);
    // The revs are held at the torque peak during a boost, so the raised 850 pulls from a
    // standstill even with the throttle shut.
    EXPECT_FLOAT_EQ(d.engineRpm(), d.engine.peakTorqueRpm);
    RunFrames(100);
    EXPECT_GT(Kmh(d), 25.0f) << "driven forwards with the throttle shut";

    boost->isPressing = false;
    RunFrames(1);
    EXPECT_FALSE(d.isBoosting());
    EXPECT_FLOAT_EQ(d.engine.maxEngineTorque, 300.0f);
    EXPECT_NEAR(d.topSpeed(), d.maxSpeed, 1e-3f) << "no profile: the truck's own top speed";
}

TEST_F(BoostDriveTest, TheBoostDrivesOnTopOfFullThrottleAndPastTheTrucksTopSpeed) {
    float withBoost = 0.0f, without = 0.0f;
    for (bool boosted : {false, true}) {
        // A new truck for each run gives both the same start, so the difference in speed after 100
        // frames comes from the boost alone.
        CarDrive& d = Truck();
        Write(d, 1.0f, 0.0f);
        if (boosted) HoldBoost(100);
        else RunFrames(100);
        (boosted ? withBoost : without) = Kmh(d);
    }
    EXPECT_GT(withBoost, without * 1.15f);

    CarDrive& d = Truck();
    Write(d, 1.0f, 0.0f);
    HoldBoost(600);
    EXPECT_GT(Kmh(d), d.maxSpeed + 10.0f);
    // The boost has its own limit of 300 km/h; the extra 1 allows for a slight overshoot.
    EXPECT_LE(Kmh(d), 301.0f);
}

TEST_F(BoostDriveTest, NoBoostInTheMenuOrForAnotherTruck) {
    struct Case {
        const char* scene;
        const char* tag;
    };
    const Case cases[] = {{"Main Menu", "Player"}, {"Test", "Opponent"}, {"Test", "Untagged"}};
    for (const Case& c : cases) {
        CarDrive& d = Truck(c.scene, c.tag);
        // 420 is neither the usual 300 nor the boost's 850, so the check below catches a boost and
        // also a needless reset to the usual torque.
        d.engine.maxEngineTorque = 420.0f;
        boost->isPressing = true;
        Write(d, 0.0f, 0.0f);
        RunFrames(50);
        EXPECT_FALSE(d.isBoosting()) << c.scene << " " << c.tag;
        EXPECT_FLOAT_EQ(d.engine.maxEngineTorque, 420.0f) << c.scene << " " << c.tag;
        EXPECT_NEAR(d.topSpeed(), d.maxSpeed, 1e-3f) << c.scene << " " << c.tag;
        // The throttle is shut, so any real speed here would have to come from a boost.
        EXPECT_LT(Kmh(d), 1.0f) << c.scene << " " << c.tag;
    }
}

TEST_F(BoostDriveTest, AStandInSceneReachedByTheMenusNameStillBoosts) {
    // The menu's name now leads to this scene, but the scene keeps its own name. The ban on
    // boosting therefore has to go by the active scene's name and not by what "Main Menu" resolves
    // to.
    eng::SceneManager::AddAlias("Main Menu", "Boost Stand In");
    CarDrive& d = Truck("Boost Stand In");
    Write(d, 0.0f, 0.0f);
    boost->isPressing = true;
    RunFrames(1);
    EXPECT_TRUE(d.isBoosting());
    EXPECT_FLOAT_EQ(d.engine.maxEngineTorque, 850.0f);
}

TEST_F(BoostDriveTest, ThePlayersTopSpeedFollowsTheSelectedTruck) {
    struct Case {
        int selected;
        float want;  // km/h; 0 for the truck's own
    };
    // Selections 0 to 5 give 130 km/h plus 10 for each step, so 3 gives 160. On either side of
    // that range, here 6 and -1, the truck's own top speed holds.
    const Case cases[] = {{0, 130.0f}, {1, 140.0f}, {2, 150.0f}, {3, 160.0f},
                          {4, 170.0f}, {5, 180.0f}, {6, 0.0f},   {-1, 0.0f}};
    CarDrive& d = Truck();
    // Created after the truck has already been running, so the truck has to notice a profile that
    // turns up later.
    auto* profile = eng::GameObject::Create("SaveUserData")->AddComponent<game::SaveUserData>();
    // 111 matches no entry of the table, so the fallback cannot be mistaken for a selection's
    // speed.
    d.maxSpeed = 111.0f;
    for (const Case& c : cases) {
        profile->setSelectedCar(c.selected);
        RunFrames(1);
        EXPECT_NEAR(d.topSpeed(), c.want > 0.0f ? c.want : 111.0f, 1e-3f) << "selection " << c.selected;
    }
    boost->isPressing = true;
    RunFrames(1);
    EXPECT_NEAR(d.topSpeed(), 300.0f, 1e-3f) << "the boost's own";

    // Only the player's truck goes by the selection.
    d.gameObject().SetTag("Opponent");
    CarDrive& other = Truck("Test", "Opponent");
    // The profile was made in the earlier scene and is still there after the load. For the player,
    // selection 5 would mean 180 km/h.
    profile->setSelectedCar(5);
    RunFrames(1);
    EXPECT_NEAR(other.topSpeed(), other.maxSpeed, 1e-3f);
}

TEST_F(BoostDriveTest, TheNitroKeyHoldsTheBoostButtonUntilItsBarRunsOut) {
    CarDrive& d = Truck();
    d.externallyControlled = false;  // the player's own keys
    auto* button = eng::GameObject::Create("Button", &boost->transform());
    boost->boosterButton = button;
    input.PressKey(eng::KeyCode::LeftShift);
    RunFrames(2);
    EXPECT_TRUE(d.isBoosting());
    EXPECT_TRUE(boost->isPressing);
    RunFrames(60);
    input.ReleaseKey(eng::KeyCode::LeftShift);
    RunFrames(2);
    EXPECT_FALSE(d.isBoosting()) << "let go";
    // About 62 frames of 0.02 s were held, some 1.24 s of the bar's 2.6 s, which leaves roughly
    // 0.52.
    const float left = boost->charge();
    EXPECT_GT(left, 0.4f);
    EXPECT_LT(left, 0.65f);

    input.PressKey(eng::KeyCode::LeftShift);
    RunFrames(2);
    EXPECT_TRUE(d.isBoosting()) << "what is left of the bar";
    // The rest of the bar lasts about 68 frames, so it runs out well before these 100 are over.
    RunFrames(100);
    EXPECT_FALSE(d.isBoosting()) << "the bar ran out with the key still held";
    EXPECT_FALSE(button->activeSelf());
    input.ReleaseKey(eng::KeyCode::LeftShift);
    RunFrames(2);
    input.PressKey(eng::KeyCode::LeftShift);
    RunFrames(10);
    EXPECT_FALSE(d.isBoosting()) << "the spent boost does not come back";
}

TEST_F(BoostDriveTest, WithoutABoostButtonTheNitroKeyDoesNothing) {
    CarDrive& d = Truck();
    // The boost pointer must not be used after this. The frame that follows lets the removal take
    // effect before the truck listens to the keys.
    eng::Object::Destroy(&boost->gameObject());
    RunFrames(1);
    d.externallyControlled = false;
    input.PressKey(eng::KeyCode::LeftShift);
    RunFrames(80);
    EXPECT_FALSE(d.isBoosting());
    EXPECT_FLOAT_EQ(d.engine.maxEngineTorque, 300.0f);
}

}  // namespace
