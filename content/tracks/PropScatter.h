#pragma once
#include <string>
#include <vector>

#include "content/geometry/MeshData.h"
#include "content/kit/Palette.h"
#include "content/kit/TerrainData.h"
#include "content/tracks/RoadIndex.h"
#include "content/tracks/TrackLayout.h"

namespace eng {
class RandomGenerator;
}

namespace content {

// A solid box standing in for a prop in the physics world.
struct PropCollider {
    std::string kind;        // "Mesa", "Rock", "Cactus", "TyreStack", "Fence"
    eng::Vector3 centre;
    eng::Quaternion rotation;
    eng::Vector3 size;
};

// The props of a track, merged into one mesh per terrain tile (so they are culled with it).
struct PropSet {
    std::vector<MeshData> byTile;
    std::vector<PropCollider> colliders;
    int count = 0;
};

// Places mesas, rocks, scrub, cacti, fences and tyre stacks round a track from its seed: the
// same plan always gives the same scene. Nothing stands on the road or its shoulders but loose
// stones on gravel, drawn only.
class PropScatter {
public:
    static PropSet Scatter(const TrackLayout& layout, const TerrainData& terrain, const RoadIndex& roads,
                           const Palette& palette, int tileCells);

    // The prop meshes, built at the origin standing on y = 0 (also used by the arenas).
    static MeshData Mesa(float radius, float height, const Palette& palette, eng::RandomGenerator& rng);
    static MeshData Scrub(float size, const Palette& palette, eng::RandomGenerator& rng);
    static MeshData Cactus(float height, const Palette& palette, eng::RandomGenerator& rng);
    static MeshData TyreStack(int tyres, eng::Color stripe);
    static MeshData FencePanel(float length, const Palette& palette);

private:
    static constexpr int kPebbles = 7000;  // tries; only those that land on gravel are kept
    static void ScatterPebbles(PropSet& set, const TrackLayout& layout, const TerrainData& terrain,
                               const Palette& palette, int tileCells);
};

}  // namespace content
