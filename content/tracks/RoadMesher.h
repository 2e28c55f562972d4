#pragma once
#include <vector>

#include "content/geometry/MeshData.h"
#include "content/kit/Palette.h"
#include "content/kit/TerrainData.h"
#include "content/tracks/RoadIndex.h"
#include "content/tracks/TrackLayout.h"

namespace content {

// The road ribbon and what lines it, cut into stretches of kChunkSamples so the renderer can
// skip the ones out of view. Neighbouring stretches share their end cross-section, so the road
// has no seams. `road` holds the drivable surface with its kerbs and edge skirts (also the road
// collider); `structures` the barriers, walls, bridge decks and piers (also colliders).
struct RoadMeshes {
    static constexpr int kChunkSamples = 40;
    std::vector<MeshData> road;
    std::vector<MeshData> structures;
    // Unseen walls standing on the barriers: a truck that rides up a barrier is turned back, not
    // thrown off the track. Collision only.
    std::vector<MeshData> fences;
};

class RoadMesher {
public:
    static RoadMeshes Build(const TrackLayout& layout, const TerrainData& terrain, const RoadIndex& roads,
                            const Palette& palette);

private:
    // The next cross-section after i to join i to (i + 1, or i + 2 on a plain straight), up to end.
    static int NextStation(const TrackLayout& layout, int i, int end);
    // Each adds the stretch from sample i to sample j.
    static void AddSurface(MeshData& m, const TrackLayout& layout, int i, int j, const Palette& palette);
    static void AddKerbs(MeshData& m, const TrackLayout& layout, int i, int j, const Palette& palette);
    static void AddBarriers(MeshData& m, MeshData& fence, const TrackLayout& layout, int i, int j,
                            const Palette& palette);
    static void AddBridge(MeshData& m, const TrackLayout& layout, int i, const TerrainData& terrain,
                          const RoadIndex& roads, const Palette& palette);
};

}  // namespace content
