#pragma once
#include <cstdint>
#include <vector>

#include "content/geometry/MeshData.h"
#include "content/kit/Palette.h"
#include "content/kit/TerrainData.h"
#include "content/scene/ProvingGroundPieces.h"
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
    static constexpr float kUnderRoad = 0.25f;          // the land lies at least this far below the road

    explicit ProvingGroundGeometry(const ProvingGroundPlan& plan);

    ProvingGroundPlan plan;
    TrackLayout layout;
    Palette palette;
    TerrainData terrain;
    std::vector<MeshData> terrainTiles;
    RoadMeshes roads;
    std::vector<MeshData> strip;
    MeshData yard, bumps, wall;
    Piece slope, jump, kicker;
    MeshData startGantry;  // over the start line, in its own frame (x across the strip)
    MeshData marker;       // a distance board beside the strip, in its own frame
    MeshData tower;        // the control tower, in its own frame
    eng::Vector3 towerAt;  // where it stands, facing -z
    MeshData masts;        // floodlight masts round the yard
    std::vector<MeshData> props;
    std::vector<PropCollider> colliders;

    // Plan-view distance from the nearest pavement (0 on it).
    float DistanceToPavement(float x, float z) const;
    int triangleCount() const;
    // A fingerprint of every mesh, to check that the plan always gives the same place.
    uint64_t Fingerprint() const;

private:
    void SinkUnderRoad();
    void LevelTheLand();
    void PlaceBuildings();
    void ScatterProps(const RoadIndex& roads);
};

}  // namespace content
