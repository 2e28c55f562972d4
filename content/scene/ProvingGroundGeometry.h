#pragma once
#include <cstdint>
#include <vector>

#include "content/geometry/MeshData.h"
#include "content/kit/Palette.h"
#include "content/kit/TerrainData.h"
#include "content/scene/ProvingGroundPlan.h"
#include "content/tracks/PropScatter.h"
#include "content/tracks/RoadMesher.h"
#include "content/tracks/TrackLayout.h"

namespace content {

class RoadIndex;

// All the vertex data of the Proving Ground, built from its plan with no engine involved: the loop
// road and the land round it (level under the pavement), the pavement and test pieces, and the
// desert dressing.
struct ProvingGroundGeometry {
    static constexpr int kTerrainTileCells = 28;
    static constexpr float kLandUnderPavement = 0.12f;  // the land lies this far below the pavement
    static constexpr float kPropChunk = 250.0f;         // props are merged per square this size

    explicit ProvingGroundGeometry(const ProvingGroundPlan& plan);

    ProvingGroundPlan plan;
    TrackLayout layout;
    Palette palette;
    TerrainData terrain;
    std::vector<MeshData> terrainTiles;
    RoadMeshes roads;
    std::vector<MeshData> strip;
    MeshData yard, slope, jump, kicker, bumps, wall;
    MeshData startGantry;  // over the start line, in its own frame (x across the strip)
    MeshData marker;       // a distance board beside the strip, in its own frame
    std::vector<MeshData> props;
    std::vector<PropCollider> colliders;

    // Plan-view distance from the nearest pavement (0 on it).
    float DistanceToPavement(float x, float z) const;
    int triangleCount() const;
    // A fingerprint of every mesh, to check that the plan always gives the same place.
    uint64_t Fingerprint() const;

private:
    void LevelTheLand();
    void ScatterProps(const RoadIndex& roads);
};

}  // namespace content
