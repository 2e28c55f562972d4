#pragma once
#include <vector>

#include "content/arenas/ArenaLayout.h"
#include "content/geometry/MeshData.h"
#include "content/kit/Palette.h"
#include "content/kit/TerrainData.h"
#include "content/tracks/PropScatter.h"

namespace content {

// All the vertex data of one arena: the bowl's terrain, its wall (also its collider), the stands
// and lights around it, and one mesh per ramp, hazard and the centre mound in their own frames.
struct ArenaGeometry {
    static constexpr int kTileCells = 32;
    static constexpr int kWallSegments = 96;
    static constexpr int kFacetCells = 4;  // floor facets of this many cells a side

    explicit ArenaGeometry(const ArenaPlan& plan);

    ArenaLayout layout;
    Palette palette;
    TerrainData terrain;
    std::vector<MeshData> terrainTiles;
    MeshData wall;
    MeshData surroundings;                 // stands, light towers, tyre stacks: decoration
    std::vector<PropCollider> colliders;   // solid parts of the surroundings
    std::vector<MeshData> ramps;           // per layout ramp, foot at the origin, up along +z
    std::vector<MeshData> hazards;         // per layout hazard, centred on the origin
    MeshData mound;                        // empty without one
    MeshData gate;                         // the gate course's neon pipes and base
    MeshData gateBase;

    int triangleCount() const;
    uint64_t Fingerprint() const;
};

}  // namespace content
