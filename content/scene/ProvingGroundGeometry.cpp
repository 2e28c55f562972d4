/*
 * Works out the Proving Ground's meshes, colliders and placements from a plan, as plain data with
 * no scene objects. The constructor runs the whole job in a fixed order: road banks, then the
 * land, which is lowered under the road and levelled round the pavement, then the meshes cut from
 * that land, then buildings and props that stand on it. The steps share the terrain, so a step
 * that changes heights must come before those that read them. Random choices come from one
 * generator seeded by the plan, and Fingerprint boils the result down to one number for comparing
 * builds.
 */
#include "content/scene/ProvingGroundGeometry.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "content/geometry/MeshShapes.h"
#include "content/kit/Footprints.h"
#include "content/scene/ProvingGroundPieces.h"
#include "content/terrain/TerrainMesher.h"
#include "content/tracks/RoadIndex.h"
#include "content/tracks/TrackFurniture.h"
#include "content/tracks/TrackTerrain.h"
#include "engine/core/Random.h"
#include "engine/math/Mathf.h"

namespace content {

using eng::Color;
using eng::Mathf;
using eng::Quaternion;
using eng::Vector3;

namespace {

}  // namespace

ProvingGroundGeometry::ProvingGroundGeometry(const ProvingGroundPlan& p)
    : plan(p), layout(p.loop), palette(Palette::For(p.loop.theme)) {
    // A loop that gives no valid layout ends the work here, with the land, meshes and colliders
    // left unbuilt.
    if (!layout.valid()) return;
    // The handling section's corners are left level; the wide corners keep the bank the layout gave.
    for (RoadSample& s : layout.samples()) {
        // How far the sample lies inside the flat band in z, negative outside it. The bank fades
        // over 60 m centred on the band's edge: 30 m outside it is kept whole, on the edge it is
        // halved, 30 m inside it is gone.
        float inside = std::min(s.centre.z - plan.flatFromZ, plan.flatToZ - s.centre.z);
        s.bankDegrees *= 1.0f - Mathf::SmoothStep(0.0f, 1.0f, (inside + 30.0f) / 60.0f);
    }
    // Made after the banks are final, so the index, the land and the road meshes agree on the
    // road's surface.
    RoadIndex roadIndex(layout);
    terrain = TrackTerrain::Build(layout, roadIndex, palette);
    SinkUnderRoad();
    LevelTheLand();
    // The heights must be finished by now: the tiles are meshed from them, and later changes would
    // not show in the tiles.
    terrainTiles = TerrainMesher::BuildTiles(terrain, palette, kTerrainTileCells);
    roads = RoadMesher::Build(layout, terrain, roadIndex, palette);

    strip = ProvingGroundPieces::Strip(plan, palette);
    yard = ProvingGroundPieces::Yard(plan);
    slope = ProvingGroundPieces::Slope(plan.slope);
    jump = ProvingGroundPieces::Jump(plan.jump);
    kicker = ProvingGroundPieces::Kicker(plan.kicker);
    bumps = ProvingGroundPieces::Bumps(plan.bumps);
    wall = ProvingGroundPieces::Wall(plan.wall);
    startGantry = TrackFurniture::FinishArch(plan.strip.maxX - plan.strip.minX + 4.0f, 7.0f);
    marker = ProvingGroundPieces::DistanceBoard();
    tower = ProvingGroundPieces::ControlTower();
    PlaceBuildings();
    // Needs the final land for the heights the props stand at, and the road index to keep them off
    // the road.
    ScatterProps(roadIndex);
}

float ProvingGroundGeometry::DistanceToPavement(float x, float z) const {
    return std::min(plan.strip.DistanceTo(x, z), plan.yard.DistanceTo(x, z));
}

void ProvingGroundGeometry::SinkUnderRoad() {
    // The land's cells are big here (the site is large), and across a banked corner a cell's flat
    // triangle can rise through the low side of the road: sink every cell that does, until none does.
    const float hw = plan.loop.roadWidth * 0.5f;
    // Floor rather than a plain cast, then held to the last cell, so that the corner at index plus
    // one is still a vertex of the grid.
    auto cellOf = [&](float v, float origin, int cells) {
        return std::clamp(static_cast<int>(std::floor((v - origin) / terrain.cellSize)), 0, cells - 1);
    };
    // Heights only ever go down here, so a later pass can't undo an earlier one. The count caps
    // the work if some sample never comes clear.
    for (int pass = 0; pass < 4; ++pass) {
        int sunk = 0;
        // Steps across the road a metre at a time, from half a metre beyond one edge to half a
        // metre beyond the other: 12 points on a 10 m road, from -5.5 to 5.5.
        for (const RoadSample& s : layout.samples())
            for (float lateral = -hw - 0.5f; lateral <= hw + 0.5f; lateral += 1.0f) {
                Vector3 p = s.SurfaceAt(lateral);
                // Acts when less than 60% of the wanted gap is left but then lowers to the full
                // gap, so a cell just sunk isn't caught again by rounding.
                if (terrain.HeightAt(p.x, p.z) <= p.y - kUnderRoad * 0.6f) continue;
                int cx = cellOf(p.x, terrain.origin.x, terrain.cellsX),
                    cz = cellOf(p.z, terrain.origin.z, terrain.cellsZ);
                for (int dz = 0; dz <= 1; ++dz)
                    for (int dx = 0; dx <= 1; ++dx) {
                        // All four corners go down, which brings both of the cell's triangles
                        // under the point whichever one it lies over.
                        float& h = terrain.height(cx + dx, cz + dz);
                        h = std::min(h, p.y - kUnderRoad);
                    }
                ++sunk;
            }
        if (sunk == 0) break;
    }
}

void ProvingGroundGeometry::LevelTheLand() {
    // Level just under the pavement, easing out into the land's own shape; the edge of the
    // pavement gets a dusty apron of dirt.
    Color apron = palette.layer(SurfaceLayer::Dirt);
    // Runs to cellsX and cellsZ inclusive, as there is one more vertex than cells each way.
    for (int iz = 0; iz <= terrain.cellsZ; ++iz)
        for (int ix = 0; ix <= terrain.cellsX; ++ix) {
            Vector3 v = terrain.VertexPosition(ix, iz);
            float d = DistanceToPavement(v.x, v.z);
            if (d >= plan.flattenMargin) continue;
            // 0 at the pavement and 1 at the margin, so the levelling meets the untouched land
            // without a step. Halfway out the height is midway between the two.
            float t = Mathf::SmoothStep(0.0f, 1.0f, d / plan.flattenMargin);
            terrain.height(ix, iz) = Mathf::Lerp(-kLandUnderPavement, terrain.height(ix, iz), t);
        }
    // Paint and layer weights belong to cells, not vertices, so this pass measures from cell
    // centres.
    for (int cz = 0; cz < terrain.cellsZ; ++cz)
        for (int cx = 0; cx < terrain.cellsX; ++cx) {
            float x = terrain.origin.x + (cx + 0.5f) * terrain.cellSize;
            float z = terrain.origin.z + (cz + 0.5f) * terrain.cellSize;
            float d = DistanceToPavement(x, z);
            if (d > terrain.cellSize * 2.0f) continue;
            // Fades over two cells: beside the pavement the paint turns 80% to dirt, one cell out
            // 40%.
            float near = 1.0f - Mathf::Clamp01(d / (terrain.cellSize * 2.0f));
            if (!terrain.paint.empty())
                terrain.cellPaint(cx, cz) = Color::Lerp(terrain.cellPaint(cx, cz), apron, near * 0.8f);
            // The weights aren't faded like the paint: a cell in reach becomes dirt alone, with
            // the weights still adding up to 1.
            float* w = terrain.cellWeights(cx, cz);
            for (int k = 0; k < kSurfaceLayerCount; ++k)
                w[k] = k == static_cast<int>(SurfaceLayer::Dirt) ? 1.0f : 0.0f;
        }
}

void ProvingGroundGeometry::PlaceBuildings() {
    // The office across the strip from the yard, a little way past the start line, facing the trucks
    // on the line; floodlights at the yard's corners.
    towerAt = {plan.strip.maxX + 23.0f, 0.0f, plan.startLineZ + 55.0f};
    // Colliders are placed by their centre: 3.6 is half of the 7.2 m height, which puts the box's
    // foot at height 0.
    colliders.push_back(
        {"ControlTower", towerAt + Vector3{0.0f, 3.6f, 0.0f}, Quaternion::identity(), {12.0f, 7.2f, 8.0f}});
    const PlanRect& y = plan.yard;
    const float h = 18.0f;
    for (Vector3 c :
         {Vector3{y.minX - 8.0f, 0.0f, y.minZ - 8.0f}, Vector3{y.minX - 8.0f, 0.0f, y.maxZ + 8.0f},
          Vector3{y.maxX - 20.0f, 0.0f, y.maxZ + 8.0f}}) {
        Vector3 towards = y.centre() - c;
        // A yaw turns +z to (sin, cos), so aiming +z away from the yard points the lamps at it.
        // With the yard straight ahead in +z this gives a half turn.
        float yaw = std::atan2(-towards.x, -towards.z) * Mathf::Rad2Deg;  // lamps (-z) towards the yard
        Pose pose;
        // Sunk a little, so the foot doesn't show a gap on sloping ground.
        pose.position = {c.x, terrain.HeightAt(c.x, c.z) - 0.2f, c.z};
        pose.rotation = Quaternion::Euler(0.0f, yaw, 0.0f);
        masts.Append(ProvingGroundPieces::LightMast(h), pose);
        colliders.push_back(
            {"LightMast", pose.position + Vector3{0, h * 0.5f, 0}, pose.rotation, {1.0f, h, 1.0f}});
    }
}

// Places props in order of importance: tyre stacks at fixed spots, then mesas, then small things,
// each recorded in placed so that later ones keep clear. Rejected tries also draw from the
// generator, so adding, removing or reordering a draw moves everything placed after it.
void ProvingGroundGeometry::ScatterProps(const RoadIndex& roads) {
    eng::RandomGenerator rng(plan.seed * 7919u + 17u);
    std::vector<Footprint> placed;
    // From a square of the ground to its index in props; one mesh holds the props of one square.
    std::map<std::pair<int, int>, size_t> chunkOf;
    float hw = plan.loop.roadWidth * 0.5f;
    auto put = [&](const MeshData& mesh, Vector3 at, float yaw, float radius) {
        // Floor keeps squares the same size across zero: a point just below 0 falls in square -1,
        // where a cast would put it in 0.
        std::pair<int, int> key{static_cast<int>(std::floor(at.x / kPropChunk)),
                                static_cast<int>(std::floor(at.z / kPropChunk))};
        // If the square is already known, emplace leaves its index alone and added is false;
        // otherwise the new index is the slot appended next.
        auto [it, added] = chunkOf.emplace(key, props.size());
        if (added) props.emplace_back();
        Pose pose;
        pose.position = at;
        pose.rotation = Quaternion::Euler(0.0f, yaw, 0.0f);
        props[it->second].Append(mesh, pose);
        placed.push_back({at, radius});
    };
    auto collider = [&](const char* kind, Vector3 centre, float yaw, Vector3 size) {
        colliders.push_back({kind, centre, Quaternion::Euler(0.0f, yaw, 0.0f), size});
    };
    auto randomPoint = [&](float inset) {
        // Braces evaluate left to right, so x is drawn before z with any compiler; the order of
        // function arguments would not be fixed. The height is left for the caller to fill in.
        return Vector3{rng.Range(terrain.origin.x + inset, terrain.origin.x + terrain.width() - inset), 0.0f,
                       rng.Range(terrain.origin.z + inset, terrain.origin.z + terrain.depth() - inset)};
    };

    // Tyre stacks round the yard's open edges, red and white by turns.
    const PlanRect& y = plan.yard;
    std::vector<Vector3> stacks;
    for (float x = y.minX + 4.0f; x < y.maxX - 4.0f; x += 12.0f) {
        stacks.push_back({x, 0.0f, y.minZ - 3.0f});
        stacks.push_back({x, 0.0f, y.maxZ + 3.0f});
    }
    // The maxX side gets no stacks. The three at each end of the wall stand 1.2, 2.35 and 3.5 m
    // beyond it.
    for (float z = y.minZ + 4.0f; z < y.maxZ - 4.0f; z += 12.0f) stacks.push_back({y.minX - 3.0f, 0.0f, z});
    for (int side = -1; side <= 1; side += 2)
        for (int k = 0; k < 3; ++k)
            stacks.push_back({plan.wall.centreX + side * (plan.wall.length * 0.5f + 1.2f + k * 1.15f), 0.0f,
                              plan.wall.z - 0.8f});
    for (size_t k = 0; k < stacks.size(); ++k) {
        Vector3 p = stacks[k];
        // The pavement lies at height 0 with the land sunk beneath it, so a stack in the yard must
        // not take the land's height.
        p.y = y.Contains(p.x, p.z) ? 0.0f : Footprints::GroundUnder(terrain, p, 0.6f);
        Color top = k % 2 == 0 ? Color{0.85f, 0.2f, 0.15f, 1.0f} : Color{0.92f, 0.9f, 0.86f, 1.0f};
        put(PropScatter::TyreStack(3, top), p, 0.0f, 0.7f);
        collider("TyreStack", p + Vector3{0, 0.62f, 0}, 0.0f, {1.1f, 1.25f, 1.1f});
    }

    // Mesas well out in the desert, most of them past the loop road.
    for (int k = 0, tries = 0; k < 14 && tries < 600; ++tries) {
        Vector3 p = randomPoint(40.0f);
        float radius = rng.Range(18.0f, 38.0f);
        // A sample of 0 or more means there is road within that range. A mesa of radius 20 needs
        // no road within 90 m and at least 170 m to the pavement.
        if (roads.Nearest(p.x, p.z, radius + 70.0f).sample >= 0 ||
            DistanceToPavement(p.x, p.z) < radius + 150.0f || !Footprints::Clear(placed, p, radius))
            continue;
        float height = radius * rng.Range(0.7f, 1.2f);
        p.y = Footprints::GroundUnder(terrain, p, radius) - 1.0f;
        float yaw = rng.Range(0.0f, 360.0f);
        put(PropScatter::Mesa(radius, height, palette, rng), p, yaw, radius);
        // A box narrower than the mesa, reaching from its base to 80% of its height: 26 m wide for
        // a radius of 20.
        collider("Mesa", p + Vector3{0, height * 0.4f, 0}, yaw,
                 {radius * 1.3f, height * 0.8f, radius * 1.3f});
        ++k;
    }

    // Rocks, cacti and scrub, clear of the road and the pavement.
    for (int count = 0, tries = 0; count < plan.props && tries < plan.props * 20; ++tries) {
        Vector3 p = randomPoint(20.0f);
        if (DistanceToPavement(p.x, p.z) < 14.0f) continue;
        // Picks the kind: 30% of tries go to rocks, 20% to cacti and the rest to scrub. The shares
        // that end up standing differ, since each kind has its own clearances.
        float roll = rng.value();
        if (roll < 0.3f) {
            float r = rng.Range(1.0f, 3.2f);
            if (roads.Nearest(p.x, p.z, hw + 10.0f + r).sample >= 0 || !Footprints::Clear(placed, p, r)) continue;
            // Sunk by 15% of its radius, so the rock looks bedded in rather than set on top.
            p.y = Footprints::GroundUnder(terrain, p, r * 0.6f) - r * 0.15f;
            float yaw = rng.Range(0.0f, 360.0f);
            put(MeshShapes::Rock(r, Shade(palette.rock, rng.Range(0.85f, 1.1f)), rng), p, yaw, r);
            // Smaller rocks get no collider, and neither does scrub: trucks pass through them.
            if (r > 1.6f) collider("Rock", p + Vector3{0, r * 0.35f, 0}, yaw, {r * 1.3f, r * 0.9f, r * 1.3f});
        } else if (roll < 0.5f) {
            float h = rng.Range(2.5f, 5.0f);
            if (roads.Nearest(p.x, p.z, hw + 8.0f).sample >= 0 || !Footprints::Clear(placed, p, 1.2f)) continue;
            p.y = terrain.HeightAt(p.x, p.z) - 0.1f;
            float yaw = rng.Range(0.0f, 360.0f);
            put(PropScatter::Cactus(h, palette, rng), p, yaw, 1.2f);
            collider("Cactus", p + Vector3{0, h * 0.5f, 0}, yaw, {h * 0.18f, h, h * 0.18f});
        } else {
            float size = rng.Range(0.8f, 1.8f);
            if (roads.Nearest(p.x, p.z, hw + 4.0f).sample >= 0 || !Footprints::Clear(placed, p, size)) continue;
            p.y = terrain.HeightAt(p.x, p.z) - 0.05f;
            put(PropScatter::Scrub(size, palette, rng), p, 0.0f, size);
        }
        // Reached only when something was placed; the rejections above continue past it.
        ++count;
    }
}

// Counts each mesh once, however often it is placed in the scene, over the same list that
// Fingerprint goes through.
int ProvingGroundGeometry::triangleCount() const {
    int n = 0;
    for (const MeshData& m : terrainTiles) n += m.triangleCount();
    for (const MeshData& m : roads.road) n += m.triangleCount();
    for (const MeshData& m : roads.structures) n += m.triangleCount();
    for (const MeshData& m : strip) n += m.triangleCount();
    for (const MeshData& m : props) n += m.triangleCount();
    for (const MeshData* m : {&yard, &slope.solid, &slope.paint, &jump.solid, &jump.paint, &kicker.solid,
                              &kicker.paint, &bumps, &wall, &startGantry, &tower, &masts})
        n += m->triangleCount();
    return n;
}

uint64_t ProvingGroundGeometry::Fingerprint() const {
    uint64_t h = 1469598103934665603ull;
    // Exclusive or, then multiply: each step depends on the ones before, so the same meshes in
    // another order give another number.
    auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    for (const MeshData& m : terrainTiles) mix(m.Fingerprint());
    for (const MeshData& m : roads.road) mix(m.Fingerprint());
    for (const MeshData& m : roads.structures) mix(m.Fingerprint());
    for (const MeshData& m : strip) mix(m.Fingerprint());
    for (const MeshData& m : props) mix(m.Fingerprint());
    for (const MeshData* m : {&yard, &slope.solid, &slope.paint, &jump.solid, &jump.paint, &kicker.solid,
                              &kicker.paint, &bumps, &wall, &startGantry, &tower, &masts})
        mix(m->Fingerprint());
    // Heights count in whole millimetres, so -0.25 m goes in as -250. The signed step comes first
    // because converting a negative float straight to an unsigned type is undefined.
    for (float v : terrain.heights) mix(static_cast<uint64_t>(static_cast<int64_t>(v * 1000.0f)));
    return h;
}

}  // namespace content
