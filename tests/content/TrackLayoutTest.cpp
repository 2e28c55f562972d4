/*
 * Builds the geometry of every planned track and holds it to the rules a race needs: a smooth
 * closed centreline, ordered waypoints and grid slots, a road without holes, ground that stays
 * under it, and props clear of it. Geometry() builds a track on first use and hands the same
 * object to later tests, so no test may change what it returns. Most tests loop over Names() and
 * put the track name in the failure message. Distances run along the lap from the finish line, and
 * sample lists are treated as rings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "content/terrain/TerrainMesher.h"
#include "content/tracks/RoadIndex.h"
#include "content/tracks/TrackGeometry.h"
#include "content/tracks/TrackPlans.h"
#include "content/tracks/TrackTerrain.h"

namespace {

using content::RoadIndex;
using content::RoadSample;
using content::TrackGeometry;
using content::TrackLayout;
using content::TrackPoint;
using content::TrackPlan;
using content::TrackPlans;
using eng::Vector3;

// Building all ten tracks takes a moment; the tests share one build of each.
const TrackGeometry& Geometry(const std::string& name) {
    // The map lives as long as the process. References into a std::map stay valid when other
    // entries are added, so a caller can hold one track while another is being built.
    static std::map<std::string, TrackGeometry> built;
    auto it = built.find(name);
    if (it == built.end()) it = built.emplace(name, TrackGeometry(TrackPlans::Named(name))).first;
    return it->second;
}

std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (const TrackPlan& s : TrackPlans::All()) out.push_back(s.sceneName);
    return out;
}

// Distance in the ground plane with height dropped, so a point on a bridge and the road point
// straight below it are 0 apart.
float Flat(Vector3 a, Vector3 b) { return Vector3::Distance({a.x, 0, a.z}, {b.x, 0, b.z}); }

TEST(TrackPlans, TenTracksNamedInOrder) {
    std::vector<std::string> names = Names();
    ASSERT_EQ(names.size(), 10u);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(names[static_cast<size_t>(i)], "Track # " + std::to_string(i + 1));
    // An unknown name gives back a plan without control points, so callers can test for that
    // instead of catching an error.
    EXPECT_TRUE(TrackPlans::Named("Track # 11").controlPoints.empty());
}

TEST(TrackLayout, EveryTrackIsBetweenEightHundredMetresAndTwoAndAHalfKilometres) {
    for (const std::string& name : Names()) {
        const TrackLayout& l = Geometry(name).layout;
        ASSERT_TRUE(l.valid()) << name;
        EXPECT_GE(l.length(), 800.0f) << name;
        EXPECT_LE(l.length(), 2500.0f) << name;
    }
}

TEST(TrackLayout, CentrelineHasNoKinksOrCliffs) {
    for (const std::string& name : Names()) {
        const auto& s = Geometry(name).layout.samples();
        float tightest = 0.0f, steepest = 0.0f;
        for (size_t i = 0; i < s.size(); ++i) {
            const RoadSample& a = s[i];
            // The modulo pairs the last sample with the first, so the joint at the start line is
            // held to the same grade limit as the rest of the lap.
            const RoadSample& b = s[(i + 1) % s.size()];
            tightest = std::max(tightest, std::fabs(a.curvature));
            // Grade is rise over horizontal run: 0.13 m up over 1 m of ground is 0.13. Two
            // neighbouring samples must not share the same x and z, or the run would be zero.
            steepest = std::max(steepest, std::fabs(b.centre.y - a.centre.y) / Flat(a.centre, b.centre));
        }
        // Radius is the inverse of curvature, so the largest curvature gives the tightest bend. A
        // curvature of 0.02 means a 50 m radius, and the 30 m limit is reached at about 0.033.
        EXPECT_GE(1.0f / tightest, 30.0f) << name << ": tightest bend radius";
        EXPECT_LE(steepest, 0.13f) << name << ": steepest grade";
    }
}

TEST(TrackLayout, WaypointsFormOneClosedLoopInDrivingOrder) {
    for (const std::string& name : Names()) {
        const TrackLayout& l = Geometry(name).layout;
        const auto& w = l.waypoints();
        ASSERT_GE(w.size(), 3u) << name;
        for (size_t i = 0; i < w.size(); ++i) {
            const TrackPoint& a = w[i];
            const TrackPoint& b = w[(i + 1) % w.size()];
            float gap = Vector3::Distance(a.position, b.position);
            EXPECT_GE(gap, 8.0f) << name << " after waypoint " << i;
            EXPECT_LE(gap, 20.0f) << name << " after waypoint " << i;
            // Distance starts again near 0 at the first waypoint, so the pair that closes the loop
            // is left out of the rising order. Its gap and heading are still checked.
            if (i + 1 < w.size()) {
                EXPECT_GT(b.distance, a.distance) << name;
            }
            // Each faces along the road, towards the next one.
            Vector3 toNext = (b.position - a.position).normalized();
            // A dot product of 0.9 allows about 26 degrees between the facing and the straight
            // line to the next waypoint, which leaves room for bends.
            EXPECT_GT(Vector3::Dot(a.rotation * Vector3::forward(), toNext), 0.9f) << name << " " << i;
        }
        EXPECT_LT(w.front().distance, 1e-3f) << name << ": the first waypoint is on the line";
    }
}

TEST(TrackLayout, GridSlotsAreTwoWideBehindTheLineInOrderWithoutOverlapping) {
    for (const std::string& name : Names()) {
        const TrackLayout& l = Geometry(name).layout;
        const auto& g = l.gridSlots();
        ASSERT_EQ(static_cast<int>(g.size()), l.plan().gridSlots) << name;
        float previousBehind = 0.0f;
        for (size_t i = 0; i < g.size(); ++i) {
            // Slots stand before the line, so their lap distance is near the end of the lap. On a
            // 1200 m lap a slot at distance 1190 is 10 m behind the line.
            float behind = l.length() - g[i].distance;
            EXPECT_GT(behind, 4.0f) << name << " slot " << i;
            EXPECT_LT(behind, 80.0f) << name << " slot " << i;
            EXPECT_GT(behind, previousBehind) << name << ": grid order";
            previousBehind = behind;
            RoadSample s = l.SampleAt(g[i].distance);
            float lateral = Vector3::Dot(g[i].position - s.centre, s.right);
            // The offset along the road's right vector gives the side: even indices stand on the
            // left, odd ones on the right.
            EXPECT_EQ(lateral > 0.0f, i % 2 == 1) << name << " slot " << i << " side";
            // Half the slot's width is added to the centre's offset, so the outer side of the slot
            // has to be on the road and not just its middle.
            EXPECT_LT(std::fabs(lateral) + TrackLayout::kSlotWidth * 0.5f, s.halfWidth) << name << " on the road";
        }
        // Slot footprints (oriented rectangles) never overlap: separate along one of their axes.
        for (size_t i = 0; i < g.size(); ++i)
            for (size_t j = i + 1; j < g.size(); ++j) {
                // Every slot has the same size, so two that face the same way are clear once their
                // centres are more than one full length apart along the road, or one full width
                // apart across it. The axes of both slots are tried, since the grid may bend with
                // the road.
                Vector3 d = g[j].position - g[i].position;
                bool apart = false;
                for (const TrackPoint* p : {&g[i], &g[j]}) {
                    Vector3 f = p->rotation * Vector3::forward(), r = p->rotation * Vector3::right();
                    apart |= std::fabs(Vector3::Dot(d, f)) > TrackLayout::kSlotLength;
                    apart |= std::fabs(Vector3::Dot(d, r)) > TrackLayout::kSlotWidth;
                }
                EXPECT_TRUE(apart) << name << " slots " << i + 1 << " and " << j + 1;
            }
    }
}

TEST(TrackLayout, GatesAndZonesStandAcrossTheRoad) {
    for (const std::string& name : Names()) {
        const TrackLayout& l = Geometry(name).layout;
        // A copy, because the other volumes are appended to it and the shared layout must stay as
        // built.
        std::vector<content::TrackVolume> all = l.timeGates();
        all.insert(all.end(), l.speedTraps().begin(), l.speedTraps().end());
        all.insert(all.end(), l.brakeZones().begin(), l.brakeZones().end());
        all.insert(all.end(), l.nitroTriggers().begin(), l.nitroTriggers().end());
        all.push_back(l.finishLine());
        EXPECT_EQ(l.timeGates().size(), l.plan().timeCheckpoints.size()) << name;
        EXPECT_EQ(l.speedTraps().size(), l.plan().speedTraps.size()) << name;
        EXPECT_FALSE(l.nitroTriggers().empty()) << name;
        for (const auto& v : all) {
            RoadSample s = l.SampleAt(v.distance);
            EXPECT_LT(Flat(v.position, s.centre), 0.5f) << name << " " << v.name;
            EXPECT_GE(v.size.x, l.plan().roadWidth) << name << " " << v.name;
            Vector3 across = v.rotation * Vector3::right();
            // The absolute value lets a volume face up or down the track. What counts is that its
            // width runs across the road, within about 18 degrees.
            EXPECT_GT(std::fabs(Vector3::Dot(across, s.right)), 0.95f) << name << " " << v.name;
        }
        for (const auto& b : l.brakeZones()) {
            EXPECT_GE(b.value, 35.0f) << name;
            EXPECT_LE(b.value, 120.0f) << name;
        }
    }
}

// Walks the centreline in 5 cm steps and measures the longest stretch with no road triangle
// under it at road height.
float LongestRoadGap(const TrackGeometry& g) {
    struct Tri {
        Vector3 a, b, c;
    };
    const float cell = 10.0f;
    // Road triangles filed by 10 m ground cell, under each cell their bounding box touches. A
    // lookup then needs only the cell of its own point: a triangle from x = 8 to x = 12 is found
    // from cell 0 and from cell 1.
    std::map<std::pair<int, int>, std::vector<Tri>> grid;
    for (const auto& mesh : g.roads.road)
        for (const auto& slot : mesh.submeshes)
            for (size_t k = 0; k + 2 < slot.size(); k += 3) {
                Tri t{mesh.vertices[slot[k]], mesh.vertices[slot[k + 1]], mesh.vertices[slot[k + 2]]};
                float minX = std::min({t.a.x, t.b.x, t.c.x}), maxX = std::max({t.a.x, t.b.x, t.c.x});
                float minZ = std::min({t.a.z, t.b.z, t.c.z}), maxZ = std::max({t.a.z, t.b.z, t.c.z});
                // Floor, not a plain cast, since a cast rounds towards zero and would put x = -3
                // in cell 0 instead of cell -1. The lookup in covered() must round the same way or
                // it would search the wrong cell.
                for (int x = static_cast<int>(std::floor(minX / cell)); x <= static_cast<int>(std::floor(maxX / cell)); ++x)
                    for (int z = static_cast<int>(std::floor(minZ / cell)); z <= static_cast<int>(std::floor(maxZ / cell)); ++z)
                        grid[{x, z}].push_back(t);
            }
    auto covered = [&](Vector3 p) {
        auto it = grid.find({static_cast<int>(std::floor(p.x / cell)), static_cast<int>(std::floor(p.z / cell))});
        if (it == grid.end()) return false;
        for (const Tri& t : it->second) {
            // Twice the signed area of the triangle seen from above. It is near zero for slivers
            // and upright faces, which cannot hold up a point and would make the divisions below
            // blow up.
            float d = (t.b.z - t.c.z) * (t.a.x - t.c.x) + (t.c.x - t.b.x) * (t.a.z - t.c.z);
            if (std::fabs(d) < 1e-6f) continue;
            // u, v and 1 - u - v are the weights of a, b and c at p, and dividing by the signed
            // area makes the winding irrelevant. With a (0,0), b (4,0), c (0,4) in x, z and p
            // (1,1), d is 16, u is 0.5 and v is 0.25.
            float u = ((t.b.z - t.c.z) * (p.x - t.c.x) + (t.c.x - t.b.x) * (p.z - t.c.z)) / d;
            float v = ((t.c.z - t.a.z) * (p.x - t.c.x) + (t.a.x - t.c.x) * (p.z - t.c.z)) / d;
            // The small slack keeps a point on the edge shared by two triangles from being refused
            // by both through rounding.
            if (u < -1e-4f || v < -1e-4f || u + v > 1.0001f) continue;
            float y = t.a.y * u + t.b.y * v + t.c.y * (1.0f - u - v);
            // Height has to match as well. Where one road passes over another, the lower one must
            // not count as cover for a hole in the bridge.
            if (std::fabs(y - p.y) < 0.3f) return true;
        }
        return false;
    };
    const float step = 0.05f;
    float gap = 0.0f, longest = 0.0f;
    for (float d = 0.0f; d < g.layout.length(); d += step) {
        if (covered(g.layout.SampleAt(d).centre)) {
            gap = 0.0f;
        } else {
            // Each miss adds one step and a hit clears the run, so three misses in a row read as
            // 0.15 m, still under the 0.2 m the test allows.
            gap += step;
            longest = std::max(longest, gap);
        }
    }
    return longest;
}

TEST(TrackGeometry, RoadHasNoGapAlongItsCentreline) {
    for (const std::string& name : Names()) EXPECT_LE(LongestRoadGap(Geometry(name)), 0.2f) << name;
}

TEST(TrackGeometry, GroundStaysUnderTheRoadAndCarriesItsSurface) {
    for (const std::string& name : Names()) {
        const TrackGeometry& g = Geometry(name);
        int wrongLayer = 0;
        for (const RoadSample& s : g.layout.samples()) {
            // Samples across the full width in quarters of the half-width: on a 10 m road the
            // offsets are -5, -3.75, -2.5 and so on up to 5. This catches ground that pokes
            // through near an edge while the centre is clear.
            for (float u = -s.halfWidth; u <= s.halfWidth; u += s.halfWidth / 4.0f) {
                Vector3 p = s.SurfaceAt(u);
                ASSERT_LE(g.terrain.HeightAt(p.x, p.z), p.y + 0.01f) << name << " at " << s.distance << " m";
            }
            // Bridge samples are left out because the ground below them is not the road's own bed.
            if (!s.bridge && g.terrain.DominantLayerAt(s.centre.x, s.centre.z) != g.layout.plan().roadSurface)
                ++wrongLayer;
        }
        // Only cells straddling a crossing may show the other road's layer.
        EXPECT_LE(wrongLayer, 2) << name;
        // The weights are one flat array with kSurfaceLayerCount floats per cell, so each stride
        // is one cell and its shares must add up to 1.
        for (size_t k = 0; k < g.terrain.weights.size(); k += content::kSurfaceLayerCount) {
            float sum = 0.0f;
            for (int l = 0; l < content::kSurfaceLayerCount; ++l) sum += g.terrain.weights[k + static_cast<size_t>(l)];
            ASSERT_NEAR(sum, 1.0f, 1e-4f) << name;
        }
    }
}

// Just past each road edge the ground lies no higher than the edge and is drawn in the shoulder's
// colour, not the road's: a cell under the road's edge must not show as road beside it.
TEST(TrackGeometry, GroundBesideTheRoadLiesUnderItsEdgeAndLooksLikeShoulder) {
    for (const std::string& name : Names()) {
        const TrackGeometry& g = Geometry(name);
        const content::TerrainData& t = g.terrain;
        RoadIndex roads(g.layout);
        content::SurfaceLayer surface = g.layout.plan().roadSurface;
        eng::Color road = g.palette.layer(surface);
        eng::Color shoulder = g.palette.layer(content::TrackTerrain::ShoulderLayer(g.layout.plan()));
        // Sum of the channel differences, used only to tell which of two colours a cell is closer
        // to. A tie does not count as road-like, because the comparison below is strict.
        auto gap = [](eng::Color a, eng::Color b) {
            return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
        };
        int roadLike = 0;
        float highest = -1e9f;
        for (const RoadSample& s : g.layout.samples()) {
            if (s.bridge) continue;
            for (int side = -1; side <= 1; side += 2)
                for (float beyond : {0.3f, 1.0f, 2.0f, 3.5f}) {
                    Vector3 p = s.SurfaceAt(side * (s.halfWidth + beyond));
                    // Skip what another pass of the road covers (crossings, hairpins).
                    if (roads.Nearest(p.x, p.z, s.halfWidth).sample >= 0) continue;
                    // The limit is the lower of the road's edge and SurfaceAt at the point itself,
                    // so on a tilted road the ground has to keep below both.
                    float edge = std::min(p.y, s.SurfaceAt(side * s.halfWidth).y);
                    highest = std::max(highest, t.HeightAt(p.x, p.z) - edge);
                    // From world position to cell column: with origin 10 and 2 m cells, x = 15
                    // gives 2.5 and so column 2. The clamp keeps points past the border on the
                    // outermost cell, so CellColor gets a valid index.
                    int cx = std::clamp(static_cast<int>((p.x - t.origin.x) / t.cellSize), 0, t.cellsX - 1);
                    int cz = std::clamp(static_cast<int>((p.z - t.origin.z) / t.cellSize), 0, t.cellsZ - 1);
                    eng::Color seen = content::TerrainMesher::CellColor(t, g.palette, cx, cz);
                    if (gap(seen, road) < gap(seen, shoulder)) ++roadLike;
                }
        }
        EXPECT_LE(highest, 0.1f) << name;
        EXPECT_EQ(roadLike, 0) << name;
    }
}

TEST(TrackGeometry, FiguresOfEightCrossOnABridgeWithHeadroom) {
    for (const char* name : {"Track # 2", "Track # 9"}) {
        const TrackGeometry& g = Geometry(name);
        const auto& s = g.layout.samples();
        int bridge = 0;
        float clearance = 1e9f;
        for (size_t i = 0; i < s.size(); ++i) {
            if (!s[i].bridge) continue;
            ++bridge;
            for (size_t j = 0; j < s.size(); ++j) {
                // Samples form a ring, so the gap is measured the shorter way round: of 500
                // samples, 3 and 498 are 5 apart, not 495. Pairs closer than 40 belong to the same
                // stretch of road and say nothing about the crossing.
                size_t gap = i > j ? i - j : j - i;
                if (std::min(gap, s.size() - gap) < 40 || Flat(s[i].centre, s[j].centre) > s[j].halfWidth) continue;
                clearance = std::min(clearance, s[i].centre.y - s[j].centre.y);
            }
        }
        EXPECT_GT(bridge, 4) << name;
        EXPECT_GE(clearance, 6.0f) << name;
    }
    int others = 0;
    for (const std::string& name : Names())
        if (name != "Track # 2" && name != "Track # 9")
            for (const RoadSample& s : Geometry(name).layout.samples()) others += s.bridge;
    EXPECT_EQ(others, 0);
}

TEST(TrackGeometry, PropsKeepOffTheRoadAndCamerasAboveTheGround) {
    for (const std::string& name : Names()) {
        const TrackGeometry& g = Geometry(name);
        RoadIndex roads(g.layout);
        float hw = g.layout.plan().roadWidth * 0.5f;
        EXPECT_GE(g.props.count, g.layout.plan().props / 2) << name;
        for (const auto& c : g.props.colliders) {
            // Half of the longer horizontal side stands for the collider's reach. With a 10 m road
            // and a 4 m long prop the search radius is 5 + 1 + 2 = 8 m, and a negative sample
            // means no road was found within it.
            float reach = std::max(c.size.x, c.size.z) * 0.5f;
            RoadIndex::Hit near = roads.Nearest(c.centre.x, c.centre.z, hw + 1.0f + reach);
            EXPECT_LT(near.sample, 0) << name << " " << c.kind << " at " << c.centre.x << "," << c.centre.z;
        }
        for (const TrackPoint& p : g.layout.cameraPoints())
            EXPECT_GT(p.position.y, g.terrain.HeightAt(p.position.x, p.position.z) + 2.0f) << name << " " << p.name;
        const TrackPoint& grid = g.layout.startingGridCamera();
        EXPECT_GT(grid.position.y, g.terrain.HeightAt(grid.position.x, grid.position.z) + 2.0f) << name;
    }
}

TEST(TrackGeometry, EveryTrackStaysWithinItsTriangleBudget) {
    for (const std::string& name : Names()) {
        int n = Geometry(name).triangleCount();
        EXPECT_LE(n, 60000) << name;
        // "Track # " is eight characters long, so the property key is just the track's number and
        // the test report lists triangles per track.
        RecordProperty(name.substr(8), n);
    }
}

TEST(TrackGeometry, SamePlanGivesTheSameVertexData) {
    TrackPlan plan = TrackPlans::Named("Track # 4");
    // Built afresh on purpose: taking both sides from Geometry() would compare one object with
    // itself. The reseeded build then shows that the seed really reaches the vertex data.
    TrackGeometry again(plan);
    EXPECT_EQ(again.Fingerprint(), Geometry("Track # 4").Fingerprint());
    plan.seed += 1;
    TrackGeometry reseeded(plan);
    EXPECT_NE(reseeded.Fingerprint(), Geometry("Track # 4").Fingerprint());
}

}  // namespace
