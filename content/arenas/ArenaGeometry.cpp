/*
 * Turns an arena plan into meshes and collision boxes, all within the constructor. The layout
 * answers where the outline, bank and wall lie; the terrain is shaped and painted from those
 * answers, and the wall, stands, towers, tyres and mesas are then placed against the same outline.
 * One seeded generator is passed along from the mesas to the hazards, so an added or reordered
 * draw changes everything drawn after it. The triangle count and the fingerprint only read the
 * finished meshes.
 */
#include "content/arenas/ArenaGeometry.h"

#include <algorithm>
#include <cmath>

#include "content/geometry/MeshShapes.h"
#include "content/terrain/TerrainMesher.h"
#include "content/tracks/TrackFurniture.h"
#include "engine/core/Random.h"
#include "engine/math/Mathf.h"

namespace content {

using eng::Color;
using eng::Mathf;
using eng::Quaternion;
using eng::Vector3;

namespace {

// 0 below a, 1 above b, eased in between.
float Ease(float a, float b, float x) { return Mathf::SmoothStep(0.0f, 1.0f, Mathf::InverseLerp(a, b, x)); }

// Wall boards and tyre stacks both pick from this table with a modulo of 4, so a change in its
// length must be carried to both places.
const Color kBoardColors[] = {{0.95f, 0.5f, 0.1f, 1.0f},
                              {0.1f, 0.62f, 0.62f, 1.0f},
                              {0.93f, 0.92f, 0.88f, 1.0f},
                              {0.78f, 0.16f, 0.12f, 1.0f}};

// Builds one hazard around its own origin, standing on y = 0. Only the fire pit draws from rng, so
// swapping a fire pit for another kind shifts the random shapes of later ones.
MeshData Hazard(HazardKind kind, Vector3 size, const Palette& p, eng::RandomGenerator& rng) {
    MeshData m;
    switch (kind) {
        case HazardKind::FirePit: {
            // A ring of stones round glowing coals.
            Color coal{0.95f, 0.35f, 0.05f, 1.0f};
            m.Append(MeshShapes::Prism(size.x * 0.42f, size.x * 0.42f, 0.12f, 10, coal, true));
            // Ten stones at 36 degree steps close the circle. With size.x = 4 the coals reach 1.68
            // m and the stones are centred at 1.92 m, overlapping the rim.
            for (int k = 0; k < 10; ++k) {
                float a = k * 36.0f * Mathf::Deg2Rad;
                Pose pose;
                pose.position = {std::cos(a) * size.x * 0.48f, 0.0f, std::sin(a) * size.x * 0.48f};
                m.Append(MeshShapes::Rock(0.8f, Shade(p.rock, 0.8f), rng), pose);
            }
            break;
        }
        case HazardKind::SpikeStrip: {
            Color dark{0.15f, 0.15f, 0.16f, 1.0f}, steel{0.75f, 0.76f, 0.78f, 1.0f};
            m.Append(MeshShapes::Box({0, 0.08f, 0}, {size.x, 0.16f, size.z}, dark));
            for (int k = 0; k < 12; ++k) {
                Pose pose;
                // Each spike sits in the middle of its twelfth of the strip: for size.x = 6 they
                // run from -2.75 to 2.75 in steps of 0.5. The height 0.16 is the top of the base
                // plate.
                pose.position = {-size.x * 0.5f + (k + 0.5f) * size.x / 12.0f, 0.16f, 0.0f};
                m.Append(MeshShapes::Prism(0.22f, 0.0f, 0.35f, 4, steel, false), pose);
            }
            break;
        }
        // The four barrels stand at fixed offsets, so the plan's size has no effect on this kind.
        case HazardKind::Barrels: {
            Color red{0.82f, 0.18f, 0.1f, 1.0f}, band{0.95f, 0.85f, 0.2f, 1.0f};
            int k = 0;
            for (float x : {-0.9f, 0.9f})
                for (float z : {-0.9f, 0.9f}) {
                    Pose pose;
                    pose.position = {x, 0.0f, z};
                    m.Append(MeshShapes::Prism(0.55f, 0.55f, 1.2f, 8, (k++ % 2) ? red : band, true), pose);
                }
            break;
        }
    }
    return m;
}

}  // namespace

ArenaGeometry::ArenaGeometry(const ArenaPlan& plan) : layout(plan), palette(Palette::For(plan.theme)) {
    const ArenaPlan& s = layout.plan();
    eng::RandomGenerator rng(s.seed * 7919u + 5u);

    // The bowl: square, reaching 60 m past the wall on every side.
    float half = std::max(layout.extentX(), layout.extentZ()) + 60.0f;
    // Aims at cells of 3.5 m or a little less: half = 120 gives 240 / 3.5, rounded up to 69 cells
    // of about 3.48 m. Once half passes 192.5 the cap of 110 holds and the cells grow instead.
    int cells = std::clamp(static_cast<int>(std::ceil(2.0f * half / 3.5f)), 32, 110);
    float cell = 2.0f * half / cells;
    terrain.Resize({-half, 0.0f, -half}, cell, cells, cells);
    for (int iz = 0; iz <= cells; ++iz)
        for (int ix = 0; ix <= cells; ++ix) {
            Vector3 v = terrain.VertexPosition(ix, iz);
            // Subtracting 0.5 centres the noise, so the bumps go both up and down. The seed slides
            // the sample along x, and the modulo keeps that shift small.
            float n = Mathf::PerlinNoise(v.x / 40.0f + s.seed % 89, v.z / 40.0f) - 0.5f;
            // Measure is 1 on the floor's outline and wallScale at the wall; heights and paint
            // both sort points into floor, bank and land by it.
            float m = layout.Measure(v.x, v.z);
            // The floor stays flat; the land outside gets some bumps.
            float bumps = m > layout.wallScale() ? n * 3.0f : 0.0f;
            terrain.height(ix, iz) = layout.GroundHeight(v.x, v.z) + bumps;
        }
    // The floor's layer inside the outline, packed dirt on the bank, the land beyond the wall. The
    // paint eases from floor to bank across the outline and from bank to land at the wall, so no
    // cell-sized stairs show; big facets of gentle shade keep the flat floor calm.
    SurfaceLayer drifts = s.theme == TrackTheme::MudFlats ? SurfaceLayer::Mud : SurfaceLayer::Dirt;
    // A plan colour is RRGGBB, so it is shifted up and given an opaque alpha byte: 0x804020
    // becomes 0x804020FF. Zero means no override, so pure black cannot be asked for this way.
    Color floorPaint = s.floorColor ? Color::FromHex((s.floorColor << 8) | 0xFFu) : palette.layer(s.floor);
    Color bankPaint = palette.layer(SurfaceLayer::Dirt);
    // Dividing metres by the radius turns them into Measure's units: cells of 3.5 m and a radius
    // of 50 give 0.21, so the floor's edge blends from 0.79 to 1.21.
    float ease = 3.0f * cell / s.radius;  // about three cells either side of an edge
    terrain.StartPaint();
    for (int cz = 0; cz < cells; ++cz)
        for (int cx = 0; cx < cells; ++cx) {
            Vector3 c = terrain.VertexPosition(cx, cz) + Vector3{cell * 0.5f, 0.0f, cell * 0.5f};
            float m = layout.Measure(c.x, c.z);
            // The layer weights switch abruptly at the edges; only the paint below is blended.
            float* w = terrain.cellWeights(cx, cz);
            if (m < 1.0f)
                w[static_cast<int>(s.floor)] = 1.0f;
            else if (m < layout.wallScale())
                w[static_cast<int>(SurfaceLayer::Dirt)] = 1.0f;
            else
                w[static_cast<int>(SurfaceLayer::Sand)] = 1.0f;
            // The land: the theme's sand (dried silt on the mudflats), drifting in wide patches
            // towards its dirt or mud.
            float drift = Ease(0.3f, 0.8f, Mathf::PerlinNoise(c.x / 60.0f + 17.0f, c.z / 60.0f + 3.0f));
            // Noise under 0.3 leaves plain sand and noise over 0.8 goes 45% of the way to the
            // drift colour; 0.55 lies halfway and gives 22.5%.
            Color landPaint =
                Color::Lerp(palette.layer(SurfaceLayer::Sand), palette.layer(drifts), 0.45f * drift);
            Color paint = Color::Lerp(floorPaint, bankPaint, Ease(1.0f - ease, 1.0f + ease, m));
            terrain.cellPaint(cx, cz) =
                Color::Lerp(paint, landPaint, Ease(layout.wallScale(), layout.wallScale() + ease, m));
        }
    // Has to follow both loops, since the tiles are made from the finished heights and paint.
    terrainTiles = TerrainMesher::BuildTiles(terrain, palette, kTileCells, {kFacetCells, 0.05f});

    // The wall: boards in the game's colours along the inside, concrete on top and behind.
    float ws = layout.wallScale();
    for (int i = 0; i < kWallSegments; ++i) {
        float a0 = 360.0f * i / kWallSegments, a1 = 360.0f * (i + 1) / kWallSegments;
        Vector3 p0 = layout.OutlinePoint(a0, ws), p1 = layout.OutlinePoint(a1, ws);
        Vector3 q0 = layout.OutlinePoint(a0, ws + 0.8f / s.radius), q1 = layout.OutlinePoint(a1, ws + 0.8f / s.radius);
        // The foot goes 1.5 m below the lower end of the segment so that sloping ground shows no
        // gap, while the top is the same for every segment and keeps the rim level.
        float base = std::min(p0.y, p1.y) - 1.5f, top = s.bankHeight + s.wallHeight;
        auto at = [](Vector3 p, float y) { return Vector3{p.x, y, p.z}; };
        // Four neighbouring segments share a colour: 0 to 3 take the first, 4 to 7 the second, and
        // 16 starts over.
        Color board = kBoardColors[(i / 4) % 4];
        // Clockwise round the bowl seen from above, so the inner face looks at the centre.
        wall.AddFlatQuad(at(p0, base), at(p0, top), at(p1, top), at(p1, base), board);
        wall.AddFlatQuad(at(p0, top), at(q0, top), at(q1, top), at(p1, top), Color{0.7f, 0.68f, 0.64f, 1.0f});
        // The corners run from q1 to q0, the reverse of the inner face, so this side looks
        // outwards.
        wall.AddFlatQuad(at(q1, base), at(q1, top), at(q0, top), at(q0, base), Color{0.6f, 0.58f, 0.55f, 1.0f});
    }

    // Stands behind the wall on two sides, light towers at the four diagonals.
    for (float angle : {0.0f, 180.0f}) {
        for (int row = 0; row < 4; ++row) {
            // Rows lie 2.2 m apart, the depth of one box, so they meet without gaps.
            Vector3 p = layout.OutlinePoint(angle, ws + (3.0f + row * 2.2f) / s.radius);
            float width = s.radius * 0.9f;
            Pose pose;
            pose.position = {p.x, layout.GroundHeight(p.x, p.z) + row * 1.1f, p.z};
            pose.rotation = Quaternion::Euler(0.0f, angle, 0.0f);
            Color seat = row % 2 ? Color{0.2f, 0.45f, 0.7f, 1.0f} : Color{0.85f, 0.85f, 0.82f, 1.0f};
            surroundings.Append(MeshShapes::Box({0, 0.55f, 0}, {width, 1.1f + row * 1.1f, 2.2f}, seat), pose);
        }
        Vector3 p = layout.OutlinePoint(angle, ws + 7.0f / s.radius);
        // One box stands in for all four rows: 9 m deep and centred 7 m behind the wall, it covers
        // 2.5 to 11.5 m.
        colliders.push_back({"Stand", p + Vector3{0, 3.0f, 0}, Quaternion::Euler(0.0f, angle, 0.0f),
                             {s.radius * 0.9f, 6.0f, 9.0f}});
    }
    for (float angle : {45.0f, 135.0f, 225.0f, 315.0f}) {
        Vector3 p = layout.OutlinePoint(angle, ws + 4.0f / s.radius);
        float h = s.bankHeight + s.wallHeight + 14.0f;
        Pose pose;
        pose.position = {p.x, layout.GroundHeight(p.x, p.z), p.z};
        pose.rotation = Quaternion::Euler(0.0f, angle, 0.0f);
        MeshData tower = MeshShapes::Prism(0.45f, 0.3f, h, 6, Color{0.45f, 0.45f, 0.48f, 1.0f});
        tower.Append(MeshShapes::Box({0, h, 0}, {3.5f, 1.6f, 0.6f}, Color{0.25f, 0.25f, 0.27f, 1.0f}));
        // The lamp panel's face lies just proud of the housing's front at z = -0.3; flush faces
        // would flicker.
        tower.Append(MeshShapes::Box({0, h, -0.32f}, {3.1f, 1.2f, 0.05f}, Color{1.0f, 0.97f, 0.85f, 1.0f}));
        surroundings.Append(tower, pose);
        // Collider boxes are placed by their centre but the tower mesh by its foot, hence the lift
        // of half the height.
        colliders.push_back({"LightTower", pose.position + Vector3{0, h * 0.5f, 0}, pose.rotation, {1, h, 1}});
    }
    // Tyre stacks at the foot of the bank in between.
    for (int i = 0; i < 8; ++i) {
        // The angles start at 22.5 and step by 45, so no stack shares a direction with a stand or
        // a tower.
        float angle = 22.5f + 45.0f * i;
        Vector3 p = layout.OutlinePoint(angle, 1.0f + 1.5f / s.radius);
        Pose pose;
        pose.position = p;
        surroundings.Append(PropScatter::TyreStack(3, kBoardColors[i % 4]), pose);
        colliders.push_back({"TyreStack", p + Vector3{0, 0.62f, 0}, Quaternion::identity(), {1.1f, 1.25f, 1.1f}});
    }
    // A few mesas on the horizon.
    for (int i = 0; i < 5; ++i) {
        // Each mesa strays at most 30 degrees from its 72 degree step, so neighbours stay at least
        // 42 degrees apart.
        float angle = 72.0f * i + rng.Range(0.0f, 30.0f);
        Vector3 d{std::sin(angle * Mathf::Deg2Rad), 0.0f, std::cos(angle * Mathf::Deg2Rad)};
        // With r at most 16, standing 18 m inside the terrain's edge keeps that radius on the
        // ground and the height lookup within the grid.
        Vector3 p = d * (half - 18.0f);
        p.y = terrain.HeightAt(p.x, p.z) - 1.0f;
        Pose pose;
        pose.position = p;
        float r = rng.Range(10.0f, 16.0f);
        surroundings.Append(PropScatter::Mesa(r, r * rng.Range(0.8f, 1.3f), palette, rng), pose);
    }

    // Ramps and hazards get one mesh per piece in the layout's order, so an index here matches the
    // same index there. Positions are not applied to them.
    for (const ArenaPiece& r : layout.ramps()) ramps.push_back(TrackFurniture::Ramp(r.size.x, r.size.z, r.size.y));
    for (const ArenaPiece& h : layout.hazards()) hazards.push_back(Hazard(h.hazard, h.size, palette, rng));
    if (layout.hasMound()) {
        ArenaPiece m = layout.mound();
        mound = MeshShapes::Mound(m.size.x, m.size.z, m.size.y, m.size.z * 0.3f, palette.layer(SurfaceLayer::Dirt));
    }
    if (s.gateCourse > 0) {
        // One gate mesh and one base are built however many gates the layout has.
        gate = TrackFurniture::NeonPipes(4.0f, Color{1, 1, 1, 1});
        gateBase = TrackFurniture::GateBase(4.0f);
    }
}

int ArenaGeometry::triangleCount() const {
    int n = wall.triangleCount() + surroundings.triangleCount() + mound.triangleCount();
    for (const MeshData& m : terrainTiles) n += m.triangleCount();
    for (const MeshData& m : ramps) n += m.triangleCount();
    for (const MeshData& m : hazards) n += m.triangleCount();
    // The shared gate meshes count once per gate, so the total reflects what is placed and not
    // what is stored.
    n += (gate.triangleCount() + gateBase.triangleCount()) * static_cast<int>(layout.gates().size());
    return n;
}

// Folds the mesh fingerprints together by xor and multiply, which makes their order matter. The
// gate meshes and the colliders are left out, so a change to them alone does not alter the result.
uint64_t ArenaGeometry::Fingerprint() const {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    for (const MeshData& m : terrainTiles) mix(m.Fingerprint());
    mix(wall.Fingerprint());
    mix(surroundings.Fingerprint());
    for (const MeshData& m : ramps) mix(m.Fingerprint());
    for (const MeshData& m : hazards) mix(m.Fingerprint());
    mix(mound.Fingerprint());
    return h;
}

}  // namespace content
