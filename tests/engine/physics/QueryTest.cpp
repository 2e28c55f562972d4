/*
 * Checks raycasts, linecasts, sphere casts and overlap queries against scenes whose distances can
 * be worked out by hand. Many tests share a corridor of one trigger and two walls along +Z, and
 * vary the layer mask, the trigger setting or the starting point to change which object is found
 * first. Others cover very large boxes, full result buffers, compound bodies, and changes made to
 * the scene just before a query. Hits are identified by object name, so names within a scene
 * matter.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/core/LayerMask.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace eng;

namespace {

class QueryTest : public test::PhysicsTest {
protected:
    // Along +Z from the origin: a trigger at 3, a Default wall at 5, a Ground wall at 8.
    void BuildCorridor() {
        LoadScene([&](Scene&) {
            GameObject* t = Box("Gate", {0.0f, 0.0f, 3.0f}, {4.0f, 4.0f, 0.5f});
            t->GetComponent<BoxCollider>()->SetIsTrigger(true);
            // Boxes are placed by their centre: with a depth of 1, a centre at 5.5 puts the near
            // face at 5, and 8.5 puts it at 8. The expected hit distances rest on these faces.
            near_ = Box("Near", {0.0f, 0.0f, 5.5f}, {4.0f, 4.0f, 1.0f}, 0.0f, LayerMask::Default);
            far_ = Box("Far", {0.0f, 0.0f, 8.5f}, {4.0f, 4.0f, 1.0f}, 0.0f, LayerMask::Ground);
        });
    }
    // Set by BuildCorridor and null before it, so a test must build the corridor before using
    // either pointer.
    GameObject* near_ = nullptr;
    GameObject* far_ = nullptr;
};

TEST_F(QueryTest, RaycastReportsTheNearestColliderOnTheMaskedLayers) {
    BuildCorridor();
    struct Case {
        uint32_t mask;
        const char* want;  // nullptr: no hit
        float distance;
    };
    // The first row also shows that the gate, though closer, is passed over when no trigger option
    // is given.
    const Case cases[] = {
        {Physics::DefaultRaycastLayers, "Near", 5.0f},
        {1u << LayerMask::Ground, "Far", 8.0f},
        {1u << LayerMask::Water, nullptr, 0.0f},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool found = Physics::Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, hit, 100.0f, c.mask);
        // Stops the test on a mismatch, because the lines below read the hit and would otherwise
        // work on one that was not filled in.
        ASSERT_EQ(found, c.want != nullptr) << c.mask;
        if (!found) continue;
        EXPECT_EQ(hit.collider.get()->gameObject().name(), c.want);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
        EXPECT_EQ(hit.transform(), &hit.collider.get()->transform());
    }
    // The two lengths bracket the near face at 5, so the maximum distance is shown to cut the ray
    // off there.
    EXPECT_FALSE(Physics::Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 4.9f));
    EXPECT_TRUE(Physics::Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 5.1f));
}

TEST_F(QueryTest, RaycastIsExactOnBigBoxesAnywhereOnThem) {
    LoadScene([&](Scene&) {
        Floor(0.0f, 2000.0f);
        Box("Wall", {0.0f, 10.0f, 700.0f}, {1500.0f, 20.0f, 2.0f});  // its near face at z = 699
    });
    // A fixed seed repeats the same 200 points on each run, so a failure can be reproduced.
    RandomGenerator random(5);
    int bad = 0;
    for (int i = 0; i < 200; ++i) {
        // The ranges keep each ray on target: x stays inside the wall's half width of 750, z stays
        // in front of its face at 699, and y = 3 is above the floor and below the wall's top at
        // 20. The longest forward ray is 699 + 900 = 1599, within its 2000 limit.
        const Vector3 at{random.Range(-740.0f, 740.0f), 3.0f, random.Range(-900.0f, 690.0f)};
        RaycastHit down, ahead;
        const bool hitDown = Physics::Raycast(at, Vector3::down(), down, 10.0f);
        const bool hitAhead = Physics::Raycast(at, Vector3::forward(), ahead, 2000.0f);
        const bool exact = hitDown && std::fabs(down.distance - 3.0f) < 1e-3f && down.normal.y > 0.99999f &&
                           hitAhead && std::fabs(ahead.point.z - 699.0f) < 1e-3f &&
                           ahead.normal.z < -0.99999f;
        // Misses are counted instead of asserted one by one, so a failure reports how many of the
        // 200 points went wrong.
        bad += !exact;
    }
    EXPECT_EQ(bad, 0);
}

TEST_F(QueryTest, CastsSeeTriggersOnlyWhenAsked) {
    BuildCorridor();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({}, {0.0f, 0.0f, 1.0f}, hit, 100.0f, Physics::AllLayers,
                                 QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider.get()->gameObject().name(), "Gate");
    ASSERT_TRUE(Physics::Raycast({}, {0.0f, 0.0f, 1.0f}, hit, 100.0f, Physics::AllLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider.get()->gameObject().name(), "Near");
    // This is a static setting, not tied to one call. The cast below passes no trigger option, so
    // the setting decides and the gate is found.
    Physics::SetQueriesHitTriggers(true);
    ASSERT_TRUE(Physics::Raycast({}, {0.0f, 0.0f, 1.0f}, hit));
    EXPECT_EQ(hit.collider.get()->gameObject().name(), "Gate");
}

TEST_F(QueryTest, CastsNeverReportTheColliderTheyStartIn) {
    BuildCorridor();
    RaycastHit hit;
    // From inside "Near" the ray passes out through its far face and on to "Far".
    ASSERT_TRUE(Physics::Raycast({0.0f, 0.0f, 5.5f}, {0.0f, 0.0f, 1.0f}, hit, 100.0f, Physics::AllLayers));
    EXPECT_EQ(hit.collider.get()->gameObject().name(), "Far");
    // A body's own colliders do not block a sensor ray cast from its centre.
    Rigidbody* truck = nullptr;
    // The new scene must replace the corridor: "Near" spans y from -2 to 2 at z = 5 and would
    // block the ray at y = 1 before it reached "Rival".
    LoadScene([&](Scene&) {
        truck = Box("Truck", {0.0f, 1.0f, 0.0f}, {2.0f, 1.0f, 4.0f}, 1500.0f)->GetComponent<Rigidbody>();
        Box("Rival", {0.0f, 1.0f, 10.0f}, {2.0f, 1.0f, 4.0f});
    });
    ASSERT_TRUE(Physics::Raycast(truck->position(), {0.0f, 0.0f, 1.0f}, hit, 50.0f));
    EXPECT_EQ(hit.collider.get()->gameObject().name(), "Rival");
    // The sphere starts wholly inside the truck, so this covers an initial overlap of a volume as
    // well as of a point.
    EXPECT_TRUE(Physics::SphereCast(truck->position(), 0.3f, {0.0f, 0.0f, 1.0f}, hit, 50.0f));
    EXPECT_EQ(hit.collider.get()->gameObject().name(), "Rival");
}

TEST_F(QueryTest, LinecastTellsWhetherSomethingBlocksTheLine) {
    BuildCorridor();
    // The line ends at 4.5, short of the wall at 5, and crosses the gate, which as a trigger does
    // not block it.
    EXPECT_FALSE(Physics::Linecast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 4.5f}));
    EXPECT_TRUE(Physics::Linecast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 6.0f}));
    EXPECT_FALSE(Physics::Linecast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 6.0f}, 1u << LayerMask::Ground));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Linecast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 20.0f}, hit, 1u << LayerMask::Ground));
    // The distance is in world units from the start, not a fraction of the 20 unit line.
    EXPECT_NEAR(hit.distance, 8.0f, 1e-3f);
    // A line of zero length has no direction and must report no hit.
    EXPECT_FALSE(Physics::Linecast({1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}));
}

TEST_F(QueryTest, SphereCastStopsWhereTheSphereFirstTouches) {
    BuildCorridor();
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({0.0f, 0.0f, 0.0f}, 0.5f, {0.0f, 0.0f, 1.0f}, hit, 100.0f));
    EXPECT_EQ(hit.collider.get()->gameObject().name(), "Near");
    // The distance is what the centre travels, 5 - 0.5 = 4.5, while the hit point lies on the
    // wall's face at 5.
    EXPECT_NEAR(hit.distance, 4.5f, 0.02f);
    EXPECT_NEAR(hit.point.z, 5.0f, 0.02f);
    // Passing beside the wall misses it.
    EXPECT_FALSE(Physics::SphereCast({3.0f, 0.0f, 0.0f}, 0.5f, {0.0f, 0.0f, 1.0f}, hit, 100.0f));
}

TEST_F(QueryTest, OverlapSphereFindsTouchingCollidersWithTriggersWhenAsked) {
    LoadScene([&](Scene&) {
        Box("A", {1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
        // The centre at 2.2 is outside the 2.0 query radius, but the ball's surface comes as near
        // as 1.7, so touching is enough. Gravity is off to keep it there.
        Ball("B", {0.0f, 0.0f, 2.2f}, 0.5f, 1.0f)->GetComponent<Rigidbody>()->SetUseGravity(false);
        GameObject* t = Box("Trigger", {-1.5f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
        t->GetComponent<BoxCollider>()->SetIsTrigger(true);
        Box("Far", {10.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
        Box("Ground", {0.0f, -1.0f, 0.0f}, {1.0f, 0.5f, 1.0f}, 0.0f, LayerMask::Ground);
    });
    auto names = [](const std::vector<Collider*>& found) {
        std::vector<std::string> out;
        for (Collider* c : found) out.push_back(c->gameObject().name());
        return out;
    };
    using V = std::vector<std::string>;
    // The lists are compared in order, so the results must come back in the order the objects were
    // created.
    EXPECT_EQ(names(Physics::OverlapSphere({}, 2.0f)), (V{"A", "B", "Ground"}));
    EXPECT_EQ(names(Physics::OverlapSphere({}, 2.0f, Physics::AllLayers, QueryTriggerInteraction::Collide)),
              (V{"A", "B", "Trigger", "Ground"}));
    EXPECT_EQ(names(Physics::OverlapSphere({}, 2.0f, 1u << LayerMask::Default)), (V{"A", "B"}));
    // The closest surface is that of "A" at x = 0.5, beyond a radius of 0.2.
    EXPECT_TRUE(Physics::OverlapSphere({}, 0.2f).empty());
}

TEST_F(QueryTest, OverlapBufferOfFiftyReturnsHowManyItHolds) {
    LoadScene([&](Scene&) {
        for (int i = 0; i < 60; ++i) {
            // A step of 0.1047 rad is about 6 degrees, so 60 boxes go once round the circle
            // without landing on each other.
            const float a = static_cast<float>(i) * 0.1047f;
            Box("Box" + std::to_string(i), {std::cos(a) * 5.0f, 0.0f, std::sin(a) * 5.0f},
                {0.5f, 0.5f, 0.5f});
        }
    });
    std::array<Collider*, Physics::kOverlapBufferSize> buffer{};
    // The query touches 60 boxes but the buffer has room for 50: the extra ones are dropped, and
    // the result is the number stored, not the number found.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({}, 10.0f, buffer), 50);
    EXPECT_EQ(buffer[0]->gameObject().name(), "Box0");
    EXPECT_EQ(buffer[49]->gameObject().name(), "Box49");
    std::array<Collider*, Physics::kOverlapBufferSize> few{};
    // Neighbouring boxes are about 0.52 apart with a half size of 0.25, so a radius of 0.1 around
    // the first centre reaches that box alone.
    ASSERT_EQ(Physics::OverlapSphereNonAlloc({5.0f, 0.0f, 0.0f}, 0.1f, few), 1);
    EXPECT_EQ(few[0]->gameObject().name(), "Box0");
}

TEST_F(QueryTest, MaskAppliesToEachColliderOfACompound) {
    LoadScene([&](Scene&) {
        GameObject* truck = Box("Truck", {0.0f, 0.0f, 5.0f}, {1.0f, 1.0f, 1.0f}, 1.0f, LayerMask::Default);
        truck->GetComponent<Rigidbody>()->SetUseGravity(false);
        // The child has a collider but no Rigidbody of its own, so it belongs to the truck's body
        // while keeping its own layer. Its centre is at z = 5 - 2 = 3.
        GameObject* bumper = GameObject::Create("Bumper", &truck->transform());
        bumper->SetLayer(LayerMask::Water);
        bumper->transform().SetLocalPosition({0.0f, 0.0f, -2.0f});
        bumper->AddComponent<BoxCollider>();
    });
    RaycastHit hit;
    // The ray has to pass through the bumper, whose layer is masked out, and still find the truck
    // behind it in the same body.
    ASSERT_TRUE(Physics::Raycast({}, {0.0f, 0.0f, 1.0f}, hit, 100.0f, 1u << LayerMask::Default));
    EXPECT_EQ(hit.collider.get()->gameObject().name(), "Truck");
    EXPECT_EQ(hit.rigidbody.get()->gameObject().name(), "Truck");
    ASSERT_TRUE(Physics::Raycast({}, {0.0f, 0.0f, 1.0f}, hit, 100.0f, Physics::AllLayers));
    EXPECT_EQ(hit.collider.get()->gameObject().name(), "Bumper");
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
}

TEST_F(QueryTest, QueriesSeeALayerChangeAtOnce) {
    BuildCorridor();
    // Steps the world once with the old layers, so the queries below must notice the change
    // without another step.
    RunFrames(1);
    near_->SetLayer(LayerMask::IgnoreRaycast);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({}, {0.0f, 0.0f, 1.0f}, hit));
    EXPECT_EQ(hit.collider.get()->gameObject().name(), "Far");
    far_->SetLayer(LayerMask::IgnoreRaycast);
    EXPECT_FALSE(Physics::Raycast({}, {0.0f, 0.0f, 1.0f}, hit));
}

TEST_F(QueryTest, QueriesSeeCollidersAddedThisFrameAndIgnoreBadArguments) {
    LoadScene([&](Scene&) {});
    EXPECT_FALSE(Physics::Raycast({}, {0.0f, -1.0f, 0.0f}, 10.0f));
    // No step runs between creating the floor and the next cast, so the query itself has to take
    // in the new collider.
    Floor(-2.0f);
    EXPECT_TRUE(Physics::Raycast({}, {0.0f, -1.0f, 0.0f}, 10.0f));
    const float nan = std::nanf("");
    RaycastHit hit;
    // The floor is now within reach of a valid downward ray, so the false results below come from
    // the bad argument and not from an empty scene.
    EXPECT_FALSE(Physics::Raycast({nan, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, hit));
    EXPECT_FALSE(Physics::Raycast({}, {0.0f, 0.0f, 0.0f}, hit));
    EXPECT_FALSE(Physics::Raycast({}, {0.0f, -1.0f, 0.0f}, hit, -5.0f));
    EXPECT_FALSE(Physics::SphereCast({}, -1.0f, {0.0f, -1.0f, 0.0f}, hit));
    EXPECT_TRUE(Physics::OverlapSphere({}, nan).empty());
}

}  // namespace
