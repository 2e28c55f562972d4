/*
 * Lets CarAI drive a truck on flat ground and judges it by where the truck goes, in the waypoint,
 * chase and follow modes. The driver writes throttle, brake, steering and handbrake into the
 * truck's CarDrive, which moves the truck as frames run. Build sets up the truck, a target and a
 * four-cornered route, but leaves the driver's target unset: a test assigns it, or leaves it out
 * to see what the driver picks for itself.
 */
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/vehicles/CarAI.h"
#include "game/vehicles/CarDrive.h"
#include "tests/game/vehicles/DriveFixture.h"
#include "tests/support/rigs/GroundRig.h"

namespace {

using game::CarAI;
using game::CarDrive;
using eng::Vector3;

class CarAITest : public vehicletest::DriveFixture {
protected:
    // The objects belong to the loaded scene, so these pointers are good only until the next load.
    struct Scene {
        CarDrive* drive = nullptr;
        CarAI* ai = nullptr;
        eng::GameObject* target = nullptr;
        eng::GameObject* route = nullptr;
    };
    Scene Build(CarAI::NavigationMode mode) {
        Scene s;
        LoadScene([&](eng::Scene&) {
            BuildGround();
            s.drive = &SpawnTruck(0);
            // Starting from false means that the true read in the waypoint test must come from the
            // driver.
            s.drive->externallyControlled = false;  // the driver takes over
            s.ai = s.drive->gameObject().AddComponent<CarAI>();
            s.ai->navigationMode = mode;
            s.target = eng::GameObject::Create("Target");
            s.target->transform().SetPosition({60.0f, 0.0f, 90.0f});
            s.route = eng::GameObject::Create("Route");
            for (Vector3 p : {Vector3{0, 0, 70}, Vector3{70, 0, 70}, Vector3{70, 0, 0}, Vector3{0, 0, 0}}) {
                eng::GameObject* wp = eng::GameObject::Create("Waypoint", &s.route->transform());
                wp->transform().SetPosition(p);
            }
            s.ai->waypointContainer = &s.route->transform();
        });
        return s;
    }
    // Leaves out the height, since the target's pivot and the truck's need not be level.
    static float Flat(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
};

TEST_F(CarAITest, FollowingWaypointsItDrivesTheRouteRoundAndRound) {
    Scene s = Build(CarAI::NavigationMode::FollowWaypoints);
    // A target is set as well, to show that in this mode it does not draw the truck off the route.
    s.ai->target = &s.target->transform();
    std::vector<int> visited;
    for (int i = 0; i < 3000 && visited.size() < 6; ++i) {
        RunFrames(1);
        // Notes the waypoint only when it changes. Six entries on four corners take in the wrap,
        // for instance 0, 1, 2, 3, 0, 1, where (3 + 1) % 4 gives 0.
        if (visited.empty() || visited.back() != s.ai->currentWaypoint) visited.push_back(s.ai->currentWaypoint);
    }
    EXPECT_TRUE(s.drive->externallyControlled);
    ASSERT_GE(visited.size(), 6u) << "went round the corners";
    for (size_t i = 1; i < visited.size(); ++i) EXPECT_EQ(visited[i], (visited[i - 1] + 1) % 4);
    // Still upright: 0.9 allows a tilt of about 25 degrees.
    EXPECT_GT(s.drive->transform().up().y, 0.9f);
}

TEST_F(CarAITest, ChasingItRunsIntoTheTarget) {
    Scene s = Build(CarAI::NavigationMode::ChaseTarget);
    s.ai->target = &s.target->transform();
    float closest = 1e9f;
    for (int i = 0; i < 1000; ++i) {
        RunFrames(1);
        // The smallest gap is kept frame by frame, because the truck may hit the target and drive
        // on past it.
        closest = std::min(closest, Flat(s.drive->transform().position(), s.target->transform().position()));
    }
    EXPECT_LT(closest, 3.0f);
}

TEST_F(CarAITest, FollowingItStopsAtItsDistanceBehindTheTarget) {
    Scene s = Build(CarAI::NavigationMode::FollowTarget);
    s.ai->target = &s.target->transform();
    RunFrames(1500);
    const float gap = Flat(s.drive->transform().position(), s.target->transform().position());
    EXPECT_NEAR(gap, s.ai->followDistance, 4.0f);
    EXPECT_LT(std::fabs(Kmh(*s.drive)), 3.0f);
}

TEST_F(CarAITest, WithoutATargetItChasesTheNearestOtherTruck) {
    Scene s = Build(CarAI::NavigationMode::ChaseTarget);
    CarDrive& other = SpawnTruck(1, {-50.0f, 0.0f, 60.0f});
    // The driver's target is still null, and the Target object in the scene was never given to it,
    // so the aim has to come from a search for trucks.
    other.gameObject().SetTag("Opponent");
    RunFrames(20);
    EXPECT_LT(Flat(s.ai->aimPoint(), other.transform().position()), 5.0f);
}

TEST_F(CarAITest, ItWritesNothingWhileTheTruckCannotBeControlled) {
    Scene s = Build(CarAI::NavigationMode::ChaseTarget);
    s.ai->target = &s.target->transform();
    s.drive->canBeControlled = false;
    // Four different values, so a swapped or overwritten field would show. They are binary
    // fractions that are only stored, so comparing them exactly is sound.
    Write(*s.drive, 0.25f, 0.5f, -0.75f, 0.125f);
    RunFrames(50);
    EXPECT_EQ(s.drive->throttle, 0.25f);
    EXPECT_EQ(s.drive->brake, 0.5f);
    EXPECT_EQ(s.drive->steer, -0.75f);
    EXPECT_EQ(s.drive->handbrake, 0.125f);
    EXPECT_LT(std::fabs(Kmh(*s.drive)), 0.5f);
}

TEST_F(CarAITest, StuckAgainstAWallItBacksOffAndTurns) {
    Scene s = Build(CarAI::NavigationMode::ChaseTarget);
    BuildWall({0.0f, 2.0f, 12.0f}, {40.0f, 4.0f, 2.0f});
    s.target->transform().SetPosition({0.0f, 0.0f, 60.0f});  // straight through the wall
    s.ai->target = &s.target->transform();
    bool backed = false;
    for (int i = 0; i < 600; ++i) {
        RunFrames(1);
        // One frame is enough, but all three must hold in it: the driver wants to reverse, the
        // truck is in reverse and it is really moving backwards, which gives a negative speed.
        backed |= s.ai->isReversing() && s.drive->isReversing() && Kmh(*s.drive) < -2.0f;
    }
    EXPECT_TRUE(backed);
}

}  // namespace
