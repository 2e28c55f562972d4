/*
 * Dresses a track with props, merging their meshes per terrain tile and listing collision boxes
 * separately. Scatter places the large and deliberate props first, then fills up with rocks, cacti
 * and scrub, and finally lets ScatterPebbles add loose stones. One random generator and one list
 * of taken footprints run through Scatter, so changing the order or the number of draws moves the
 * random props that come after. The shape builders work around the origin, and placement supplies
 * position and yaw.
 */
#include "content/tracks/PropScatter.h"

#include <algorithm>
#include <cmath>

#include "content/geometry/MeshShapes.h"
#include "content/kit/Footprints.h"
#include "content/tracks/TrackTerrain.h"
#include "engine/core/Random.h"
#include "engine/math/Mathf.h"

namespace content {

using eng::Color;
using eng::Mathf;
using eng::Quaternion;
using eng::RandomGenerator;
using eng::Vector3;

MeshData PropScatter::Mesa(float radius, float height, const Palette& p, RandomGenerator& rng) {
    // Two tiers of banded rock with a flat top, slightly twisted for a hand-cut look.
    MeshData m;
    int sides = 7;
    // The lower tier takes 62% of the height and its three prisms split that 45, 20 and 35%. A 10
    // m mesa has prisms of 2.79, 1.24 and 2.17 m, then a 3.8 m cap.
    float h0 = height * 0.62f;
    m.Append(MeshShapes::Prism(radius * 1.1f, radius, h0 * 0.45f, sides, p.mesa, false, rng.Range(0.0f, 20.0f)));
    Pose band;
    band.position = {0, h0 * 0.45f, 0};
    m.Append(MeshShapes::Prism(radius, radius * 0.92f, h0 * 0.2f, sides, p.mesaBand, false, rng.Range(0.0f, 20.0f)),
             band);
    Pose upper;
    upper.position = {0, h0 * 0.65f, 0};
    m.Append(MeshShapes::Prism(radius * 0.92f, radius * 0.8f, h0 * 0.35f, sides, p.mesa, true, 10.0f), upper);
    Pose top;
    top.position = {rng.Range(-0.15f, 0.15f) * radius, h0, rng.Range(-0.15f, 0.15f) * radius};
    m.Append(MeshShapes::Prism(radius * 0.55f, radius * 0.45f, height - h0, 6, p.mesaBand, true, 5.0f), top);
    return m;
}

MeshData PropScatter::Scrub(float size, const Palette& p, RandomGenerator& rng) {
    MeshData m;
    for (int k = 0; k < 2; ++k) {
        Pose pose;
        pose.position = {rng.Range(-0.4f, 0.4f) * size, 0.0f, rng.Range(-0.4f, 0.4f) * size};
        Color c = Shade(p.scrub, rng.Range(0.85f, 1.1f));
        m.Append(MeshShapes::Prism(size * 0.6f, 0.0f, size * rng.Range(0.6f, 1.0f), 5, c, false,
                                   rng.Range(0.0f, 72.0f)),
                 pose);
    }
    return m;
}

MeshData PropScatter::Cactus(float height, const Palette& p, RandomGenerator& rng) {
    MeshData m;
    float r = height * 0.09f;
    m.Append(MeshShapes::Prism(r, r * 0.85f, height, 6, p.cactus, true));
    // Two arms: out sideways, then up.
    for (int side = -1; side <= 1; side += 2) {
        float at = height * rng.Range(0.35f, 0.6f);
        float reach = height * 0.22f;
        Pose out;
        out.position = {side * reach * 0.5f, at, 0.0f};
        m.Append(MeshShapes::Box({0, 0, 0}, {reach, r * 1.3f, r * 1.3f}, Shade(p.cactus, 0.92f)), out);
        Pose up;
        // Starts half a trunk radius under the arm's centre line, inside the arm's box, so no gap
        // shows at the elbow.
        up.position = {side * reach, at - r * 0.5f, 0.0f};
        m.Append(MeshShapes::Prism(r * 0.7f, r * 0.6f, height * rng.Range(0.22f, 0.35f), 6, p.cactus, true), up);
    }
    return m;
}

MeshData PropScatter::TyreStack(int tyres, Color stripe) {
    MeshData m;
    Color rubber{0.12f, 0.12f, 0.13f, 1.0f};
    for (int k = 0; k < tyres; ++k) {
        Pose pose;
        // Each tyre is 0.4 m high on a 0.42 m pitch, which leaves a thin gap between them. Three
        // reach 1.24 m, which the collider in Scatter is sized to match.
        pose.position = {0.0f, k * 0.42f, 0.0f};
        m.Append(MeshShapes::Prism(0.55f, 0.55f, 0.4f, 8, k == tyres - 1 ? stripe : rubber, k == tyres - 1), pose);
    }
    return m;
}

MeshData PropScatter::FencePanel(float length, const Palette& p) {
    MeshData m;
    Color post = Shade(p.wood, 0.8f);
    // Posts stand exactly at the ends, so panels set one length apart along a straight share post
    // positions.
    m.Append(MeshShapes::Box({-length * 0.5f, 0.6f, 0.0f}, {0.18f, 1.2f, 0.18f}, post));
    m.Append(MeshShapes::Box({length * 0.5f, 0.6f, 0.0f}, {0.18f, 1.2f, 0.18f}, post));
    m.Append(MeshShapes::Box({0.0f, 0.95f, 0.0f}, {length, 0.12f, 0.06f}, p.wood));
    m.Append(MeshShapes::Box({0.0f, 0.55f, 0.0f}, {length, 0.12f, 0.06f}, p.wood));
    return m;
}

namespace {

// The tile a point falls in, numbered row by row in x as TerrainMesher::BuildTiles emits its
// tiles. Both must use the same tileCells or props land in the wrong tile's mesh. With 100 cells
// and 28 per tile there are 4 tiles, and cell 99 falls in tile 3. Points outside the terrain go to
// the nearest edge tile.
int TileOf(const TerrainData& t, Vector3 p, int tileCells) {
    int tilesX = (t.cellsX + tileCells - 1) / tileCells;
    int tilesZ = (t.cellsZ + tileCells - 1) / tileCells;
    int cx = std::clamp(static_cast<int>((p.x - t.origin.x) / t.cellSize) / tileCells, 0, tilesX - 1);
    int cz = std::clamp(static_cast<int>((p.z - t.origin.z) / t.cellSize) / tileCells, 0, tilesZ - 1);
    return cz * tilesX + cx;
}

}  // namespace

PropSet PropScatter::Scatter(const TrackLayout& layout, const TerrainData& terrain, const RoadIndex& roads,
                             const Palette& palette, int tileCells) {
    PropSet set;
    if (terrain.empty()) return set;
    tileCells = std::max(tileCells, 1);
    int tiles = ((terrain.cellsX + tileCells - 1) / tileCells) * ((terrain.cellsZ + tileCells - 1) / tileCells);
    // Sized up front because put indexes straight into it; tiles without props keep an empty mesh.
    set.byTile.assign(static_cast<size_t>(tiles), {});
    const TrackPlan& plan = layout.plan();
    RandomGenerator rng(plan.seed * 7919u + 17u);
    std::vector<Footprint> placed;
    float hw = plan.roadWidth * 0.5f;

    // Adds the whole mesh to the tile under its centre, even if it overhangs the next, and
    // reserves its footprint against later props. Colliders are added separately, since scrub and
    // small rocks have none.
    auto put = [&](const MeshData& mesh, Vector3 at, float yaw, float radius) {
        Pose pose;
        pose.position = at;
        pose.rotation = Quaternion::Euler(0.0f, yaw, 0.0f);
        set.byTile[static_cast<size_t>(TileOf(terrain, at, tileCells))].Append(mesh, pose);
        placed.push_back({at, radius});
        ++set.count;
    };
    auto collider = [&](const char* kind, Vector3 centre, float yaw, Vector3 size) {
        set.colliders.push_back({kind, centre, Quaternion::Euler(0.0f, yaw, 0.0f), size});
    };
    auto randomPoint = [&](float inset) {
        return Vector3{rng.Range(terrain.origin.x + inset, terrain.origin.x + terrain.width() - inset), 0.0f,
                       rng.Range(terrain.origin.z + inset, terrain.origin.z + terrain.depth() - inset)};
    };

    // Mesas stand well back from the road, most of them out towards the rim.
    int mesas = plan.theme == TrackTheme::MudFlats ? 5 : 10;
    // Only a placed mesa advances k, so a crowded map ends with fewer once the 400 tries run out.
    for (int k = 0, tries = 0; k < mesas && tries < 400; ++tries) {
        Vector3 p = randomPoint(30.0f);
        float radius = rng.Range(18.0f, 38.0f);
        // A sample of -1 means no road centre line within the radius, so a mesa's centre keeps its
        // radius plus 60 m away.
        if (roads.Nearest(p.x, p.z, radius + 60.0f).sample >= 0 || !Footprints::Clear(placed, p, radius)) continue;
        float height = radius * rng.Range(0.7f, 1.2f);
        p.y = Footprints::GroundUnder(terrain, p, radius) - 1.0f;
        float yaw = rng.Range(0.0f, 360.0f);
        put(Mesa(radius, height, palette, rng), p, yaw, radius);
        // The box stays inside the rock: its corners lie about 0.92 of the radius out, and it
        // covers the lower 80% of the height.
        collider("Mesa", p + Vector3{0, height * 0.4f, 0}, yaw, {radius * 1.3f, height * 0.8f, radius * 1.3f});
        ++k;
    }

    // Tyre stacks on the outside of the sharp bends, where a truck that runs wide meets them.
    for (const TrackVolume& zone : layout.brakeZones()) {
        // Stacks centre on a point 45 m past the middle of the brake zone.
        float apex = zone.distance + 45.0f;
        RoadSample s = layout.SampleAt(apex);
        // Positive curvature counts as a right-hand bend, so its outside is on the left, the
        // negative side.
        float side = s.curvature > 0.0f ? -1.0f : 1.0f;
        for (int k = -2; k <= 2; ++k) {
            RoadSample at = layout.SampleAt(apex + k * 5.0f);
            // The run-off width on that side pushes the stack beyond the strip instead of into it.
            float trap = side < 0.0f ? at.runOffLeft : at.runOffRight;
            Vector3 p = at.centre + at.right * side * (hw + 4.2f + trap);
            // The stack is meant to stand 4.2 m off its own road edge, so this mainly drops those
            // that would land on another stretch of road.
            if (roads.Nearest(p.x, p.z, hw + 3.0f).sample >= 0 || !Footprints::Clear(placed, p, 0.7f)) continue;
            p.y = Footprints::GroundUnder(terrain, p, 0.6f);
            put(TyreStack(3, k % 2 == 0 ? Color{0.85f, 0.2f, 0.15f, 1.0f} : Color{0.92f, 0.9f, 0.86f, 1.0f}), p,
                0.0f, 0.7f);
            collider("TyreStack", p + Vector3{0, 0.62f, 0}, 0.0f, {1.1f, 1.25f, 1.1f});
        }
    }

    // Fences along the first long straight, both sides, well off the road.
    if (!layout.nitroTriggers().empty()) {
        // Fifteen 6 m steps from the first nitro trigger cover 90 m.
        float d0 = layout.nitroTriggers().front().distance;
        for (float d = d0; d < d0 + 90.0f; d += 6.0f)
            for (int side = -1; side <= 1; side += 2) {
                RoadSample s = layout.SampleAt(d);
                Vector3 p = s.centre + s.right * side * (hw + 11.0f);
                // The 2.9 m footprint is just under half a panel, so circles of neighbours 6 m
                // apart do not overlap.
                if (roads.Nearest(p.x, p.z, hw + 8.0f).sample >= 0 || !Footprints::Clear(placed, p, 2.9f)) continue;
                p.y = terrain.HeightAt(p.x, p.z) - 0.1f;
                // The extra 90 degrees turns the panel's long x axis along the road.
                float yaw = std::atan2(s.forward.x, s.forward.z) * Mathf::Rad2Deg + 90.0f;
                put(FencePanel(6.0f, palette), p, yaw, 2.9f);
                collider("Fence", p + Vector3{0, 0.6f, 0}, yaw, {6.0f, 1.2f, 0.2f});
            }
    }

    // Rocks, cacti and scrub everywhere else, but not in a gravel trap.
    auto inTrap = [&](Vector3 p, float r) {
        // RunOff is asked only about a real hit; with no road in range the point cannot be in a
        // trap.
        RoadIndex::Hit h = roads.Nearest(p.x, p.z, hw + plan.runOffWidth + r + 3.0f);
        return h.sample >= 0 && TrackTerrain::RunOff(layout, h) > 0.0f;
    };
    bool desert = plan.theme == TrackTheme::Desert || plan.theme == TrackTheme::Canyon;
    // The target covers mesas, stacks and fences too: with props at 200 and 40 already placed, 160
    // remain. The cap of 20 tries per prop ends the loop when free ground runs out.
    for (int tries = 0; set.count < plan.props && tries < plan.props * 20; ++tries) {
        Vector3 p = randomPoint(20.0f);
        float roll = rng.value();
        // Rocks get 30% of the tries and cacti 20% in desert and canyon themes. Elsewhere the
        // cactus share falls through to scrub, making it 70%.
        if (roll < 0.3f) {
            float r = rng.Range(1.0f, 3.2f);
            if (roads.Nearest(p.x, p.z, hw + 10.0f + r).sample >= 0 || inTrap(p, r) ||
                !Footprints::Clear(placed, p, r))
                continue;
            p.y = Footprints::GroundUnder(terrain, p, r * 0.6f) - r * 0.15f;
            Color c = Shade(palette.rock, rng.Range(0.85f, 1.1f));
            float yaw = rng.Range(0.0f, 360.0f);
            put(MeshShapes::Rock(r, c, rng), p, yaw, r);
            // Rocks of 1.6 m or less are drawn only. A 2 m rock gets a box 2.6 m wide, from 0.2 m
            // below its base point to 1.6 m above.
            if (r > 1.6f) collider("Rock", p + Vector3{0, r * 0.35f, 0}, yaw, {r * 1.3f, r * 0.9f, r * 1.3f});
        } else if (roll < 0.5f && desert) {
            float h = rng.Range(2.5f, 5.0f);
            if (roads.Nearest(p.x, p.z, hw + 8.0f).sample >= 0 || inTrap(p, 1.2f) ||
                !Footprints::Clear(placed, p, 1.2f))
                continue;
            p.y = terrain.HeightAt(p.x, p.z) - 0.1f;
            float yaw = rng.Range(0.0f, 360.0f);
            put(Cactus(h, palette, rng), p, yaw, 1.2f);
            // As wide as the trunk, twice 0.09 of the height; the arms reach outside the box.
            collider("Cactus", p + Vector3{0, h * 0.5f, 0}, yaw, {h * 0.18f, h, h * 0.18f});
        } else {
            float size = rng.Range(0.8f, 1.8f);
            if (roads.Nearest(p.x, p.z, hw + 4.0f).sample >= 0 || inTrap(p, size) ||
                !Footprints::Clear(placed, p, size))
                continue;
            p.y = terrain.HeightAt(p.x, p.z) - 0.05f;
            put(Scrub(size, palette, rng), p, 0.0f, size);
        }
    }
    // Runs last and adds neither footprints, colliders nor to the count.
    ScatterPebbles(set, layout, terrain, palette, tileCells);
    return set;
}

void PropScatter::ScatterPebbles(PropSet& set, const TrackLayout& layout, const TerrainData& terrain,
                                 const Palette& palette, int tileCells) {
    // Flat colour alone reads as concrete; loose stones of a few shades lying about make it gravel.
    // Their own random stream keeps every other prop where it was.
    const TrackPlan& plan = layout.plan();
    RandomGenerator rng(plan.seed * 104729u + 3u);
    float hw = plan.roadWidth * 0.5f;
    // The wider of the run-off and a 12 m shoulder, plus 2 m. An 8 m run-off with gravel shoulders
    // gives 14; with neither, only the 2 m remains and there is nothing to strew.
    float reach = std::max(plan.runOffWidth, plan.gravelShoulders ? 12.0f : 0.0f) + 2.0f;
    if (reach <= 2.0f) return;
    const Color stone = palette.layer(SurfaceLayer::Gravel);
    const auto& samples = layout.samples();
    for (int k = 0; k < kPebbles; ++k) {
        const RoadSample& s = samples[static_cast<size_t>(rng.Range(0, static_cast<int>(samples.size())))];
        float side = rng.value() < 0.5f ? -1.0f : 1.0f;
        Vector3 p = s.centre + s.right * side * (hw + rng.Range(0.6f, reach));
        // Slides the stone along the road so that stones do not line up in rows at the samples.
        p += s.forward * rng.Range(0.0f, 2.5f);
        if (terrain.DominantLayerAt(p.x, p.z) != SurfaceLayer::Gravel) continue;
        float r = rng.Range(0.15f, 0.4f);
        Color c = Shade(stone, rng.Range(0.55f, 1.35f));
        p.y = terrain.HeightAt(p.x, p.z) - 0.04f;
        MeshData pebble;
        float turn = rng.Range(0.0f, 6.2832f);
        Vector3 top = p + Vector3{0.0f, r * rng.Range(0.5f, 0.9f), 0.0f};
        Vector3 base[3];
        for (int i = 0; i < 3; ++i) {
            // Base corners lie a third of a turn apart, each with its own reach, so the stones
            // come out irregular.
            float a = turn + 2.0944f * i;
            base[i] = p + Vector3{std::cos(a), 0.0f, std::sin(a)} * (r * rng.Range(0.8f, 1.3f));
        }
        // Three sides only; the base sits 0.04 m under the ground and needs no face.
        for (int i = 0; i < 3; ++i) {
            Vector3 a = base[i], b = base[(i + 1) % 3];
            Vector3 out = (a + b) * 0.5f - p;
            // Wound so the face looks outwards.
            if (Vector3::Dot(Vector3::Cross(top - a, b - a), out) >= 0.0f)
                pebble.AddFlatTriangle(a, top, b, Shade(c, 0.9f + 0.1f * i));
            else
                pebble.AddFlatTriangle(a, b, top, Shade(c, 0.9f + 0.1f * i));
        }
        // The corners are already in world positions, so the pose adds nothing.
        set.byTile[static_cast<size_t>(TileOf(terrain, p, tileCells))].Append(pebble, Pose{});
    }
}

}  // namespace content
