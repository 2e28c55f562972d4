/*
 * Checks the closed loop that a route makes of its waypoints: its length, and the position and
 * direction at a distance along it. Build places the points under a holder object and returns the
 * route, which the tests then ask directly, with no frames run. Distances beyond either end wrap
 * round, and routes with too few points to form a loop must still give usable answers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/race/route/WaypointCircuit.h"
#include "tests/support/EngineTest.h"

namespace {

using eng::GameObject;
using eng::Vector3;
using game::WaypointCircuit;

class WaypointCircuitTest : public test::EngineTest {
protected:
    // Each call loads a new scene, so use the pointer from the latest call. The route is added
    // after its waypoints, which are therefore in place whenever it measures them.
    WaypointCircuit* Build(const std::vector<Vector3>& points) {
        WaypointCircuit* route = nullptr;
        LoadScene([&](eng::Scene&) {
            GameObject* holder = GameObject::Create("Route");
            for (const Vector3& p : points)
                GameObject::Create("Waypoint", &holder->transform())->transform().SetPosition(p);
            route = holder->AddComponent<WaypointCircuit>();
        });
        return route;
    }
};

void ExpectNear(Vector3 a, Vector3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}

TEST_F(WaypointCircuitTest, ASquareIsWalkedStraightThroughEveryCornerAndWrapsBothWays) {
    WaypointCircuit* route = Build({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}});
    EXPECT_FLOAT_EQ(route->Length(), 40.0f);
    // The sides are 10 m and the last point joins the first. 25 lies 5 m along the third side, at
    // (5, 0, 10) heading -x. -5 and -45 both wrap to 35, halfway down the last side. A distance
    // right on a corner takes the direction of the side that begins there.
    struct Case {
        float distance;
        Vector3 position, direction;
    } cases[] = {
        {0.0f, {0, 0, 0}, {1, 0, 0}},    {5.0f, {5, 0, 0}, {1, 0, 0}},    {10.0f, {10, 0, 0}, {0, 0, 1}},
        {25.0f, {5, 0, 10}, {-1, 0, 0}}, {40.0f, {0, 0, 0}, {1, 0, 0}},   {45.0f, {5, 0, 0}, {1, 0, 0}},
        {-5.0f, {0, 0, 5}, {0, 0, -1}},  {-45.0f, {0, 0, 5}, {0, 0, -1}}, {1e6f, {0, 0, 0}, {1, 0, 0}},
        {-1e-7f, {0, 0, 0}, {1, 0, 0}},
    };
    // The last row guards the wrap itself: -1e-7 + 40 rounds to exactly 40 in a float, which is
    // the full length and not a place inside the loop. It must count as 0 and head along +x, not
    // along the last side.
    for (const Case& c : cases) {
        const game::RoutePoint p = route->GetRoutePoint(c.distance);
        ExpectNear(p.position, c.position, std::to_string(c.distance).c_str());
        ExpectNear(p.direction, c.direction, std::to_string(c.distance).c_str());
    }
}

TEST_F(WaypointCircuitTest, FewPointsGiveAShortOrEmptyLoopWithoutFailing) {
    struct Case {
        std::vector<Vector3> points;
        float length;
        Vector3 at7;
    } cases[] = {
        {{}, 0.0f, {0, 0, 0}},
        {{{3, 1, 2}}, 0.0f, {3, 1, 2}},
        {{{0, 0, 0}, {10, 0, 0}}, 20.0f, {7, 0, 0}},
        {{{0, 0, 0}, {0, 0, 0}, {10, 0, 0}}, 20.0f, {7, 0, 0}},  // a doubled point adds nothing
    };
    for (const Case& c : cases) {
        WaypointCircuit* route = Build(c.points);
        EXPECT_FLOAT_EQ(route->Length(), c.length) << c.points.size();
        // For the empty route and the single point the length is 0, and wrapping 7 by 0 would give
        // NaN. They must return the origin and the point itself.
        const game::RoutePoint p = route->GetRoutePoint(7.0f);
        ExpectNear(p.position, c.at7, "at 7");
        // A unit direction is required even where no side exists to take it from.
        EXPECT_NEAR(p.direction.magnitude(), 1.0f, 1e-4f);
    }
    // Two points make a loop of 20 m, out and back, so 15 is 5 m into the return.
    WaypointCircuit* route = Build({{0, 0, 0}, {10, 0, 0}});
    ExpectNear(route->GetRoutePoint(15.0f).direction, {-1, 0, 0}, "on the way back");
}

TEST_F(WaypointCircuitTest, NestedWaypointsCountInHierarchyOrderAndRefreshRereadsThem) {
    WaypointCircuit* route = nullptr;
    LoadScene([&](eng::Scene&) {
        GameObject* holder = GameObject::Create("Route");
        // A stays at the origin and counts as a waypoint itself, as does its child A1. Were A1
        // skipped, the loop would be A to B and back, about 28.3 m instead of 34.1.
        GameObject* a = GameObject::Create("A", &holder->transform());
        GameObject::Create("A1", &a->transform())->transform().SetPosition({10, 0, 0});
        GameObject::Create("B", &holder->transform())->transform().SetPosition({10, 0, 10});
        route = holder->AddComponent<WaypointCircuit>();
    });
    EXPECT_FLOAT_EQ(route->Length(), 10.0f + 10.0f + std::sqrt(200.0f));
    GameObject::Find("Route/B")->transform().SetPosition({0, 0, 10});
    EXPECT_FLOAT_EQ(route->Length(), 10.0f + 10.0f + std::sqrt(200.0f));  // measured once
    route->Refresh();
    EXPECT_FLOAT_EQ(route->Length(), 10.0f + std::sqrt(200.0f) + 10.0f);
}

}  // namespace
