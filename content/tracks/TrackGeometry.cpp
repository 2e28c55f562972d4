/*
 * Builds a track's meshes in one pass through the constructor, then offers totals over them. The
 * order of the steps matters: the road index needs the finished layout, the terrain needs the
 * index, and the road and props need the terrain. A plan whose layout is not valid leaves the
 * meshes empty.
 */
#include "content/tracks/TrackGeometry.h"

#include "content/terrain/TerrainMesher.h"
#include "content/tracks/RoadIndex.h"
#include "content/tracks/TrackFurniture.h"
#include "content/tracks/TrackTerrain.h"

namespace content {

using eng::Color;

namespace {
const Color kTeal{0.10f, 0.62f, 0.62f, 1.0f};
const Color kOrange{0.95f, 0.50f, 0.10f, 1.0f};
const Color kBoard{0.92f, 0.86f, 0.2f, 1.0f};
}  // namespace

TrackGeometry::TrackGeometry(const TrackPlan& plan) : layout(plan), palette(Palette::For(plan.theme)) {
    if (!layout.valid()) return;
    // Needed only while building; it keeps a reference to the layout, which must not change under
    // it.
    RoadIndex roadIndex(layout);
    terrain = TrackTerrain::Build(layout, roadIndex, palette);
    terrainTiles = TerrainMesher::BuildTiles(terrain, palette, kTerrainTileCells);
    roads = RoadMesher::Build(layout, terrain, roadIndex, palette);
    props = PropScatter::Scatter(layout, terrain, roadIndex, palette, kTerrainTileCells);
    // Puts the posts' centres 2.5 m outside each road edge: a 12 m road gives a span of 17, with
    // posts at +-8.5.
    float span = plan.roadWidth + 5.0f;
    finishArch = TrackFurniture::FinishArch(span, 7.0f);
    timeGate = TrackFurniture::GateFrame(span, 6.0f, kTeal);
    speedTrap = TrackFurniture::GateFrame(span, 6.0f, kOrange);
    brakeBoard = TrackFurniture::MarkerBoard(kBoard);
    for (const RampPlacement& r : layout.ramps())
        ramps.push_back(TrackFurniture::Ramp(r.plan.width, r.plan.length, r.plan.height));
}

int TrackGeometry::triangleCount() const {
    int n = 0;
    for (const MeshData& m : terrainTiles) n += m.triangleCount();
    for (const MeshData& m : roads.road) n += m.triangleCount();
    for (const MeshData& m : roads.structures) n += m.triangleCount();
    for (const MeshData& m : props.byTile) n += m.triangleCount();
    for (const MeshData& m : ramps) n += m.triangleCount();
    n += finishArch.triangleCount();
    // One shared mesh is drawn at each placement, so its triangles count once per volume. The
    // fences are left out because they are never drawn.
    n += timeGate.triangleCount() * static_cast<int>(layout.timeGates().size());
    n += speedTrap.triangleCount() * static_cast<int>(layout.speedTraps().size());
    n += brakeBoard.triangleCount() * static_cast<int>(layout.brakeZones().size());
    return n;
}

uint64_t TrackGeometry::Fingerprint() const {
    uint64_t h = 1469598103934665603ull;
    // Multiplying after each xor makes the result depend on order, so the same meshes in another
    // sequence give another value.
    auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    for (const MeshData& m : terrainTiles) mix(m.Fingerprint());
    for (const MeshData& m : roads.road) mix(m.Fingerprint());
    for (const MeshData& m : roads.structures) mix(m.Fingerprint());
    for (const MeshData& m : props.byTile) mix(m.Fingerprint());
    for (const MeshData& m : ramps) mix(m.Fingerprint());
    mix(finishArch.Fingerprint());
    for (float v : terrain.heights) mix(static_cast<uint64_t>(v * 1000.0f));
    return h;
}

}  // namespace content
