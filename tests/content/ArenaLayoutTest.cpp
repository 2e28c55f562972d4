/*
 * Checks the arena plans, the layouts derived from them and the generated geometry. Each test
 * builds its objects afresh from ArenaPlans::All, so the tests share no state and can run in any
 * order. Most checks loop over the plans and print the scene name, so that a failure points to its
 * arena.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/arenas/ArenaGeometry.h"
#include "content/arenas/ArenaPlans.h"

namespace {

using content::ArenaGeometry;
using content::ArenaLayout;
using content::ArenaPlan;
using content::ArenaPlans;
using content::TrackPoint;
using eng::Vector3;

// Distance on the ground plane: both heights are set to 0, so a difference in height does not
// count as clearance.
float Flat(Vector3 a, Vector3 b) { return Vector3::Distance({a.x, 0, a.z}, {b.x, 0, b.z}); }

TEST(ArenaPlans, SevenDerbyArenasAndTheFreeDriveArena) {
    std::vector<ArenaPlan> all = ArenaPlans::All();
    // An assertion, because the indexing below needs all eight entries; their order matters too,
    // with the free-drive arena last.
    ASSERT_EQ(all.size(), 8u);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(all[static_cast<size_t>(i)].sceneName, "Durby Mode" + std::to_string(i));
    EXPECT_EQ(all[7].sceneName, "Free Mode");
    EXPECT_GT(all[7].gateCourse, 0);
}

TEST(ArenaLayout, EverySpawnPointIsOnTheFloorInsideTheWalls) {
    for (const ArenaPlan& plan : ArenaPlans::All()) {
        ArenaLayout l(plan);
        // A separate vector, so the other points can be appended without changing the layout.
        std::vector<TrackPoint> points = l.truckSlots();
        points.insert(points.end(), l.pickupPoints().begin(), l.pickupPoints().end());
        points.insert(points.end(), l.gates().begin(), l.gates().end());
        points.push_back(l.respawnPoint());
        for (const TrackPoint& p : points) {
            EXPECT_LT(l.Measure(p.position.x, p.position.z), 0.95f) << plan.sceneName << " " << p.name;
            EXPECT_NEAR(l.GroundHeight(p.position.x, p.position.z), 0.0f, 1e-3f) << plan.sceneName << " " << p.name;
        }
        // The wall itself stands where the layout says it does.
        ArenaGeometry g(plan);
        for (const Vector3& v : g.wall.vertices) {
            float m = l.Measure(v.x, v.z);
            // The margin allows for float rounding. The first bad vertex ends the test, which
            // avoids a message for each one.
            ASSERT_GE(m, l.wallScale() - 1e-3f) << plan.sceneName;
        }
    }
}

TEST(ArenaLayout, PickupPointsAreNamedByTheirIndex) {
    for (const ArenaPlan& plan : ArenaPlans::All()) {
        ArenaLayout l(plan);
        ASSERT_EQ(static_cast<int>(l.pickupPoints().size()), plan.pickupPoints) << plan.sceneName;
        // Names are plain decimals from "0", without padding, unlike the respawn point's "01".
        for (size_t i = 0; i < l.pickupPoints().size(); ++i)
            EXPECT_EQ(l.pickupPoints()[i].name, std::to_string(i)) << plan.sceneName;
        EXPECT_EQ(l.respawnPoint().name, "01");
    }
}

TEST(ArenaLayout, TrucksStartClearOfEachOtherAndOfRampsAndHazards) {
    for (const ArenaPlan& plan : ArenaPlans::All()) {
        ArenaLayout l(plan);
        const auto& slots = l.truckSlots();
        std::vector<std::pair<Vector3, float>> obstacles;  // centre and reach
        for (const auto& r : l.ramps()) {
            // A ramp's position is treated as the middle of one end, so its centre lies half its
            // length along its own z axis.
            Vector3 mid = r.position + r.rotation * Vector3{0, 0, r.size.z * 0.5f};
            // The reach is half the footprint's diagonal, a circle that covers it at any heading:
            // 6 by 8 gives 5, so a truck must stand more than 5 + 3.2 = 8.2 away.
            obstacles.push_back({mid, std::hypot(r.size.x, r.size.z) * 0.5f});
        }
        for (const auto& h : l.hazards()) obstacles.push_back({h.position, std::hypot(h.size.x, h.size.z) * 0.5f});
        if (l.hasMound()) obstacles.push_back({{0, 0, 0}, std::hypot(l.mound().size.x, l.mound().size.z) * 0.5f});
        const float truck = 3.2f;  // half the diagonal of a truck's footprint
        for (size_t i = 0; i < slots.size(); ++i) {
            for (size_t j = i + 1; j < slots.size(); ++j)
                EXPECT_GT(Flat(slots[i].position, slots[j].position), 2.0f * truck) << plan.sceneName;
            for (const auto& [centre, reach] : obstacles)
                EXPECT_GT(Flat(slots[i].position, centre), reach + truck) << plan.sceneName << " slot " << i + 1;
            // Nose towards the middle.
            Vector3 f = slots[i].rotation * Vector3::forward();
            // For unit vectors a dot product above 0.99 means the nose is within about 8 degrees
            // of the middle.
            EXPECT_GT(Vector3::Dot(f, (Vector3{0, 0, 0} - slots[i].position).normalized()), 0.99f);
        }
        for (const TrackPoint& p : l.pickupPoints())
            for (const auto& [centre, reach] : obstacles)
                EXPECT_GT(Flat(p.position, centre), reach + 1.0f) << plan.sceneName << " pick-up " << p.name;
    }
}

TEST(ArenaGeometry, SamePlanGivesTheSameVertexDataWithinBudget) {
    for (const ArenaPlan& plan : ArenaPlans::All()) {
        // Two separate builds are compared, so geometry that varied from one build to the next
        // would show up as differing fingerprints.
        ArenaGeometry a(plan), b(plan);
        EXPECT_EQ(a.Fingerprint(), b.Fingerprint()) << plan.sceneName;
        EXPECT_LE(a.triangleCount(), 40000) << plan.sceneName;
        EXPECT_EQ(a.ramps.size(), plan.ramps.size());
        EXPECT_EQ(a.hazards.size(), plan.hazards.size());
    }
}

// The derby floors read as calm ground: warm earth colours everywhere (no lawn), the floor's
// facets within a few percent of each other, not bleached by the sun, and no two arenas alike.
TEST(ArenaGeometry, DerbyFloorsAreCalmWarmAndEachItsOwn) {
    std::vector<std::pair<std::string, eng::Color>> floors;
    for (const ArenaPlan& plan : ArenaPlans::All()) {
        // A match at position 0 means the name starts with the prefix, which leaves out the
        // free-drive arena.
        if (plan.sceneName.rfind("Durby Mode", 0) != 0) continue;
        ArenaGeometry g(plan);
        float darkest = 1e9f, brightest = 0.0f;
        eng::Color sum{0, 0, 0, 0};
        int floorFaces = 0, cold = 0;
        for (const content::MeshData& m : g.terrainTiles)
            for (size_t i = 0; i + 2 < m.vertices.size(); i += 3) {
                // Vertices come in threes, one triangle each, and the first one's colour stands
                // for the face.
                eng::Color c = m.colors[i];
                // Warm means red >= green >= blue: (0.5, 0.4, 0.3) passes, (0.3, 0.5, 0.2) is
                // cold. Counted before the filter below, so the outer ground is included.
                if (c.g > c.r || c.b > c.g) ++cold;
                Vector3 centre = (m.vertices[i] + m.vertices[i + 1] + m.vertices[i + 2]) / 3.0f;
                if (g.layout.Measure(centre.x, centre.z) > 0.7f) continue;  // the middle of the floor
                ++floorFaces;
                darkest = std::min(darkest, c.grayscale());
                brightest = std::max(brightest, c.grayscale());
                sum = sum + c;
            }
        // Stops here when too few faces were found, since the ratio and the mean below need a
        // filled sample.
        ASSERT_GT(floorFaces, 100) << plan.sceneName;
        EXPECT_EQ(cold, 0) << plan.sceneName;
        // Grey levels of 0.60 and 0.64 pass, at a ratio of about 1.067.
        EXPECT_LE(brightest / darkest, 1.07f) << plan.sceneName;
        eng::Color mean = sum / static_cast<float>(floorFaces);
        EXPECT_LE(mean.grayscale(), 0.66f) << plan.sceneName;
        // Compares with the arenas already stored, so each pair is checked once. The largest
        // channel difference counts: (0.50, 0.40, 0.30) and (0.53, 0.41, 0.30) are 0.03 apart and
        // would fail.
        for (const auto& [other, colour] : floors) {
            float apart = std::max({std::fabs(mean.r - colour.r), std::fabs(mean.g - colour.g),
                                    std::fabs(mean.b - colour.b)});
            EXPECT_GE(apart, 0.04f) << plan.sceneName << " and " << other;
        }
        floors.emplace_back(plan.sceneName, mean);
    }
    // Guards the name filter: if it matched nothing, the loop would pass without checking a floor.
    EXPECT_EQ(floors.size(), 7u);
}

}  // namespace
