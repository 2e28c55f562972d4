#pragma once
#include <vector>

#include "content/geometry/MeshData.h"
#include "content/kit/Palette.h"
#include "content/kit/TerrainData.h"
#include "content/tracks/PropScatter.h"
#include "content/tracks/RoadMesher.h"
#include "content/tracks/TrackLayout.h"

namespace content {

// All the vertex data of one track, built from its plan with no engine involved: the layout,
// the terrain and its tiles, the road and its structures, props and furniture.
struct TrackGeometry {
    static constexpr int kTerrainTileCells = 28;

    explicit TrackGeometry(const TrackPlan& plan);

    TrackLayout layout;
    Palette palette;
    TerrainData terrain;
    std::vector<MeshData> terrainTiles;
    RoadMeshes roads;
    PropSet props;
    MeshData finishArch;
    MeshData timeGate, speedTrap, brakeBoard;  // one mesh each, placed at every volume of the kind
    std::vector<MeshData> ramps;               // one per layout ramp, in its local frame

    // Every triangle drawn for the track (each gate counted once per placement).
    int triangleCount() const;
    // A fingerprint of every mesh, to check that a plan always gives the same track.
    uint64_t Fingerprint() const;
};

}  // namespace content
