/*
 * Checks that a RouteFollower turns a racer's place on the route into drive commands, and puts the
 * racer back when it cannot go on. The scenes hold one racer; the follower is added, frames run,
 * and the tests read the inputs written to the drive component or the racer's position. The drive
 * must first be released through its control flag, or its inputs stay at zero. The put-back tests
 * start the race and pass some nodes first, because the return point is the last passed node in
 * Statistics.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/race/ProgressTracker.h"
#include "game/race/RouteFollower.h"
#include "game/race/Statistics.h"
#include "game/vehicles/Motorbike_Controller.h"
#include "tests/game/race/RaceFixture.h"

namespace {

using eng::GameObject;
using eng::Vector3;
using game::RouteFollower;

class RouteFollowerTest : public racefix::RaceFixture {
protected:
    // Loads a scene on every call, so a loop that calls it per case gets a fresh racer and must
    // fetch its components again.
    GameObject& OneRacer() {
        racefix::RaceSceneOptions o;
        o.width = 400.0f;
        o.slots = 1;
        o.opponentTemplates = 0;
        LoadRaceScene(o);
        RunFrames(1);
        return *Player();
    }
};

TEST_F(RouteFollowerTest, SteersAtTheMarkerAndHoldsOffUntilTheTruckMayDrive) {
    GameObject& racer = OneRacer();
    auto* follower = racer.AddComponent<RouteFollower>();
    auto* drive = racer.GetComponent<racefix::TestDrive>();
    PlaceOnRoute(racer, 50.0f);
    // The tracker's own distance is moved along with the racer, so both stand at 50 when the next
    // frames run.
    racer.GetComponent<game::ProgressTracker>()->progressDistance = 50.0f;
    RunFrames(2);
    EXPECT_FLOAT_EQ(drive->throttle, 0.0f);  // held on the grid: no inputs written
    drive->canBeControlled = true;
    // The marker lies straight ahead on the straight: full throttle, wheel centred.
    RunFrames(1);
    EXPECT_GT(drive->throttle, 0.5f);
    EXPECT_NEAR(drive->steer, 0.0f, 0.05f);
    // Facing off to the left of the road, it steers right (positive), and the other way round.
    struct Case {
        float yaw, steerSign;
    } cases[] = {{-40.0f, 1.0f}, {40.0f, -1.0f}, {-10.0f, 1.0f}};
    for (const Case& c : cases) {
        // Placing the racer again undoes the last yaw. Otherwise the 40 after the -40 would cancel
        // it and leave nothing to steer for.
        PlaceOnRoute(racer, 50.0f);
        racer.transform().SetRotation(racer.transform().rotation() *
                                      eng::Quaternion::Euler({0.0f, c.yaw, 0.0f}));
        RunFrames(1);
        // Multiplying by the expected sign lets one check serve both sides: at yaw 40 a steer of
        // -0.6 gives 0.6 and passes, while zero or the wrong side fails.
        EXPECT_GT(drive->steer * c.steerSign, 0.0f) << c.yaw;
        EXPECT_LE(std::abs(drive->steer), 1.0f);
    }
    EXPECT_TRUE(follower->enabled());
}

TEST_F(RouteFollowerTest, RidesAMotorbikeThroughTheSameCommands) {
    GameObject& racer = OneRacer();
    eng::Object::Destroy(racer.GetComponent<racefix::TestDrive>());
    RunFrames(1);
    auto* bike = racer.AddComponent<game::Motorbike_Controller>();
    racer.AddComponent<RouteFollower>();
    PlaceOnRoute(racer, 50.0f);
    racer.GetComponent<game::ProgressTracker>()->progressDistance = 50.0f;
    RunFrames(2);
    EXPECT_FLOAT_EQ(bike->motorInput, 0.0f);  // held until the start
    bike->controllable = true;
    struct Case {
        float yaw, steerSign;
    } cases[] = {{0.0f, 0.0f}, {-40.0f, 1.0f}, {40.0f, -1.0f}};
    for (const Case& c : cases) {
        PlaceOnRoute(racer, 50.0f);
        racer.transform().SetRotation(racer.transform().rotation() * eng::Quaternion::Euler({0.0f, c.yaw, 0.0f}));
        RunFrames(1);
        EXPECT_GT(bike->motorInput, 0.2f) << c.yaw;
        // A product with sign 0 can never exceed zero, so the straight case is checked against a
        // tolerance instead.
        if (c.steerSign == 0.0f)
            EXPECT_NEAR(bike->steerInput, 0.0f, 0.05f);
        else
            EXPECT_GT(bike->steerInput * c.steerSign, 0.0f) << c.yaw;
    }
}

TEST_F(RouteFollowerTest, AStuckTruckIsPutBackOnTheRouteAfterItsSeconds) {
    GameObject& racer = OneRacer();
    racer.AddComponent<RouteFollower>()->stuckSeconds = 3.0f;
    auto* stats = racer.GetComponent<game::Statistics>();
    StartNow();
    racer.GetComponent<racefix::TestDrive>()->canBeControlled = true;
    DriveAlong(racer, 15.0f, 4.0f);  // past a few nodes: there is a node to go back to
    GameObject* node = stats->lastPassedNode.get();
    ASSERT_NE(node, nullptr);
    const Vector3 stoppedAt = racer.transform().position();
    // The smoothed speed takes about 3.3 s to fall below 2 km/h, then the 3 s run.
    RunSeconds(5.5);
    // By the figures above the return is due at about 6.3 s, so it must not have happened at 5.5 s
    // and must have by 7.0 s.
    EXPECT_EQ(racer.transform().position(), stoppedAt);  // not yet
    RunSeconds(1.5);
    // The racer returns 0.1 above the node. The tolerance is tighter than that lift, so a return
    // to the bare node position fails too.
    EXPECT_LT(
        Vector3::Distance(racer.transform().position(), node->transform().position() + Vector3{0, 0.1f, 0}),
        0.01f);
}

TEST_F(RouteFollowerTest, ATruckFarOffTheRouteOrOnItsRoofIsPutBackAfterItsSeconds) {
    // Each case has one fault alone: 40 to the side but upright, or on the route but upside down.
    struct Case {
        float lateral, roll;
    } cases[] = {{40.0f, 0.0f}, {0.0f, 180.0f}};
    for (const Case& c : cases) {
        GameObject& racer = OneRacer();
        racer.AddComponent<RouteFollower>();
        auto* stats = racer.GetComponent<game::Statistics>();
        StartNow();
        racer.GetComponent<racefix::TestDrive>()->canBeControlled = true;
        DriveAlong(racer, 15.0f, 4.0f);
        GameObject* node = stats->lastPassedNode.get();
        ASSERT_NE(node, nullptr);
        // Still moving, so never "stuck": only the lost check can bring it back.
        const float at = racer.GetComponent<game::ProgressTracker>()->progressDistance;
        PlaceOnRoute(racer, at, c.lateral);
        racer.transform().SetRotation(racer.transform().rotation() *
                                      eng::Quaternion::Euler({0.0f, 0.0f, c.roll}));
        const Vector3 offAt = racer.transform().position();
        // Nothing here sets the follower's delay, so its default must fall between the two checks,
        // at 1.8 s and 2.2 s.
        RunSeconds(1.8);
        EXPECT_EQ(racer.transform().position(), offAt) << c.lateral << " " << c.roll;
        RunSeconds(0.4);
        EXPECT_LT(Vector3::Distance(racer.transform().position(),
                                    node->transform().position() + Vector3{0, 0.1f, 0}),
                  0.01f)
            << c.lateral << " " << c.roll;
    }
}

}  // namespace
