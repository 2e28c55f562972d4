/*
 * Builds whole track scenes and asks the physics world, by raycast, whether what was built agrees
 * with the plan. Load() puts a plan's scene in place, and the tests then compare the placed
 * objects with a TrackLayout or TrackGeometry computed separately from the same plan. That works
 * because scene children and layout lists share one order, so index i means the same waypoint or
 * slot in both. The last test looks at tags, triggers, layers and containers instead of shapes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/kit/ContentMaterials.h"
#include "content/scene/TrackInfo.h"
#include "content/scene/TrackScene.h"
#include "content/tracks/TrackGeometry.h"
#include "content/tracks/TrackPlans.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/TerrainCollider.h"
#include "tests/support/EngineTest.h"

namespace {

using content::TrackInfo;
using content::TrackLayout;
using content::TrackPlan;
using content::TrackPlans;
using eng::GameObject;
using eng::Physics;
using eng::RaycastHit;
using eng::Vector3;

class TrackSceneTest : public test::EngineTest {
protected:
    TrackSceneTest() { content::ContentMaterials::Register(); }

    TrackInfo* Load(const TrackPlan& plan) {
        // Filled in by the lambda, which captures it by reference, so the scene builder has to run
        // before LoadScene returns. If it did not, the result would stay null, which most callers
        // assert against.
        TrackInfo* info = nullptr;
        LoadScene([&](eng::Scene&) { info = content::TrackScene::Build(plan); }, plan.sceneName);
        return info;
    }
    // A layer mask has one bit per layer, so the layer number must be shifted and not passed as it
    // is.
    static uint32_t GroundMask() { return 1u << eng::LayerMask::Ground; }
};

// Down from a point, on "Ground" only: the height of what it hits and whether it is the road.
struct Down {
    bool hit = false;
    float y = 0.0f;
    bool road = false;
};
Down CastDown(Vector3 from) {
    RaycastHit hit;
    Down d;
    // The ray is 50 m long and starts at the given point, so a waypoint or slot sunk below the
    // road would miss the road surface above it.
    d.hit = Physics::Raycast(from, Vector3::down(), hit, 50.0f, 1u << eng::LayerMask::Ground);
    if (d.hit) {
        d.y = hit.point.y;
        // Road and terrain share the "Ground" layer, so the layer cannot tell them apart. A mesh
        // collider on the hit object is taken as road, since the terrain has a TerrainCollider.
        d.road = hit.collider && hit.collider->gameObject().GetComponent<eng::MeshCollider>() != nullptr;
    }
    return d;
}

TEST_F(TrackSceneTest, RaysDownFromEveryWaypointAndGridSlotMeetTheRoad) {
    for (const TrackPlan& plan : TrackPlans::All()) {
        TrackInfo* info = Load(plan);
        ASSERT_NE(info, nullptr) << plan.sceneName;
        // Worked out again from the plan, as the scene's containers give only transforms while the
        // lap distance of each point is needed to find the expected height.
        TrackLayout layout(plan);
        const auto& waypoints = info->pathContainer->transform().children();
        ASSERT_EQ(waypoints.size(), layout.waypoints().size()) << plan.sceneName;
        for (size_t i = 0; i < waypoints.size(); ++i) {
            Vector3 p = waypoints[i]->position();
            Down d = CastDown(p);
            float surface = layout.SampleAt(layout.waypoints()[i].distance).centre.y;
            ASSERT_TRUE(d.hit) << plan.sceneName << " waypoint " << i;
            EXPECT_TRUE(d.road) << plan.sceneName << " waypoint " << i;
            EXPECT_NEAR(d.y, surface, 1.0f) << plan.sceneName << " waypoint " << i;
        }
        const auto& slots = info->spawnpointContainer->transform().children();
        ASSERT_EQ(static_cast<int>(slots.size()), plan.gridSlots);
        for (size_t i = 0; i < slots.size(); ++i) {
            Vector3 p = slots[i]->position();
            content::RoadSample s = layout.SampleAt(layout.gridSlots()[i].distance);
            // Slots stand off the centreline, where a tilted road has another height. The offset
            // along the right vector gives the lateral position, and the surface is asked for
            // there.
            float surface = s.SurfaceAt(Vector3::Dot(p - s.centre, s.right)).y;
            Down d = CastDown(p);
            ASSERT_TRUE(d.hit) << plan.sceneName << " slot " << i + 1;
            EXPECT_TRUE(d.road) << plan.sceneName << " slot " << i + 1;
            EXPECT_NEAR(d.y, surface, 1.0f) << plan.sceneName << " slot " << i + 1;
        }
    }
}

// A truck that rides up a barrier meets a wall above it instead of leaving the track: a sideways ray
// 2 m over the road's edge stops about where the barrier stands, all round every track.
TEST_F(TrackSceneTest, AboveEveryBarrierAWallStopsATruckLeavingTheTrack) {
    for (const TrackPlan& plan : TrackPlans::All()) {
        ASSERT_NE(Load(plan), nullptr) << plan.sceneName;
        TrackLayout layout(plan);
        int walls = 0, gaps = 0;
        const auto& samples = layout.samples();
        // The index wraps, so looking two samples ahead works at the end of the lap. Bridge
        // samples count as having no barrier here and are skipped.
        auto barrierAt = [&](size_t i, int side) {
            const content::RoadSample& s = samples[i % samples.size()];
            return (side < 0 ? s.barrierLeft : s.barrierRight) && !s.bridge;
        };
        // Starting at 7 keeps i - 2 from going below zero, which for an unsigned index would turn
        // into a huge number. Every seventh sample is enough to go round the lap without casting a
        // ray at each one.
        for (size_t i = 7; i < samples.size(); i += 7) {
            const content::RoadSample& s = samples[i];
            for (int side = -1; side <= 1; side += 2) {
                // Inside a stretch of barrier, not at its ends.
                if (!barrierAt(i - 2, side) || !barrierAt(i, side) || !barrierAt(i + 2, side)) continue;
                const float runOff = side < 0 ? s.runOffLeft : s.runOffRight;
                // The ray starts halfway between centre and edge, so it is well inside the track,
                // but its height is taken from the edge, because that is where a truck would be
                // climbing.
                Vector3 from = s.SurfaceAt(side * s.halfWidth * 0.5f);
                from.y = s.SurfaceAt(side * s.halfWidth).y + 2.0f;
                eng::RaycastHit hit;
                // Covers the rest of the way to the edge, the run-off and 4 m more. With a
                // half-width of 6 and a run-off of 3 that is 3 + 3 + 4 = 10 m, so a wall standing
                // much farther out counts as a gap.
                const float reach = s.halfWidth * 0.5f + runOff + 4.0f;
                if (eng::Physics::Raycast(from, s.right * static_cast<float>(side), hit, reach)) ++walls;
                else ++gaps;
            }
        }
        // Without this a track where no barrier was found would pass with zero gaps.
        EXPECT_GT(walls, 0) << plan.sceneName;
        EXPECT_EQ(gaps, 0) << plan.sceneName;
    }
}

TEST_F(TrackSceneTest, PhysicsTerrainLiesWhereTheDrawnGroundIs) {
    TrackPlan plan = TrackPlans::Named("Track # 3");
    Load(plan);
    content::TrackGeometry g(plan);
    // A fixed seed, so each run probes the same 300 points and a failure can be repeated.
    eng::RandomGenerator rng(3);
    int checked = 0;
    for (int k = 0; k < 300; ++k) {
        // Stays 5 m inside the border, so that no ray falls on or past the terrain's edge.
        float x = rng.Range(g.terrain.origin.x + 5.0f, g.terrain.origin.x + g.terrain.width() - 5.0f);
        float z = rng.Range(g.terrain.origin.z + 5.0f, g.terrain.origin.z + g.terrain.depth() - 5.0f);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({x, 500.0f, z}, Vector3::down(), hit, 1000.0f, GroundMask())) << x << "," << z;
        if (!hit.collider->gameObject().GetComponent<eng::TerrainCollider>()) continue;  // a prop or the road
        EXPECT_NEAR(hit.point.y, g.terrain.HeightAt(x, z), 0.05f) << x << "," << z;
        ++checked;
    }
    // Points that land on a prop or the road are skipped, so this makes sure that more than two
    // thirds of the rays really tested the terrain.
    EXPECT_GT(checked, 200);
}

TEST_F(TrackSceneTest, RaceFurnitureIsInPlace) {
    TrackPlan plan = TrackPlans::Named("Track # 1");
    TrackInfo* info = Load(plan);
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(info->finishLine);
    EXPECT_TRUE(info->finishLine->CompareTag("FinishLine"));
    EXPECT_TRUE(info->finishLine->GetComponent<eng::BoxCollider>()->isTrigger());
    EXPECT_EQ(info->finishLine->layer(), eng::LayerMask::Default);
    EXPECT_EQ(info->gates.size(), plan.timeCheckpoints.size() + plan.speedTraps.size());
    const auto& under = info->checkpointContainer->transform().children();
    ASSERT_EQ(under.size(), info->gates.size());
    for (size_t i = 0; i < under.size(); ++i) {
        // Compares addresses, so the list in TrackInfo and the container's children must be the
        // same objects in the same order, not merely equal in number.
        EXPECT_EQ(&under[i]->gameObject(), info->gates[i].gate.get()) << "gates in lap order";
        EXPECT_TRUE(under[i]->gameObject().GetComponent<eng::BoxCollider>()->isTrigger());
    }
    ASSERT_FALSE(info->nitroTriggers.empty());
    for (const auto& t : info->nitroTriggers) EXPECT_TRUE(t->CompareTag("NitroTrigger"));
    EXPECT_FALSE(info->brakeZones.empty());
    EXPECT_EQ(info->cameraPositions->transform().childCount(), plan.cameraPoints);
    EXPECT_TRUE(info->startingGridCamera && info->timeTrialStartPoint && info->minimapCamera);
    EXPECT_GT(info->minimapHeight, 100.0f);
    EXPECT_NE(GameObject::FindWithTag("MainCamera"), nullptr);
    // The whole drivable world is on "Ground".
    for (const char* path : {"Environment/Road", "Environment/Structures", "Environment/Terrain"}) {
        eng::Transform* t = GameObject::Find("Track")->transform().Find(path);
        ASSERT_NE(t, nullptr) << path;
        std::vector<eng::Collider*> colliders;
        t->gameObject().GetComponentsInChildren(colliders);
        // An empty list would let the layer loop below pass without checking anything.
        EXPECT_FALSE(colliders.empty()) << path;
        for (eng::Collider* c : colliders) EXPECT_EQ(c->gameObject().layer(), eng::LayerMask::Ground) << path;
    }
}

}  // namespace
