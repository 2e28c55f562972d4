#pragma once
#include <vector>

#include "content/geometry/MeshData.h"
#include "content/kit/Palette.h"
#include "content/kit/TerrainData.h"

namespace content {

// How a terrain mesh's per-face variation falls: one shade per facet of `cells` x `cells` grid
// cells (split along the grid's own diagonal, so it reads as two big triangles), spread over
// `spread` of brightness.
struct TerrainFacets {
    int cells = 1;
    float spread = 0.12f;
};

// Turns a heightfield into flat-shaded tiles of about tileCells x tileCells cells, coloured by
// their paint (or texture layers) with a little per-face variation (the low-poly look).
struct TerrainMesher {
    static std::vector<MeshData> BuildTiles(const TerrainData& terrain, const Palette& palette,
                                            int tileCells = 28, TerrainFacets facets = {});
    // The colour of one cell: its paint, else the mix of its layer weights.
    static eng::Color CellColor(const TerrainData& terrain, const Palette& palette, int cx, int cz);
    // The mix of a set of layer weights.
    static eng::Color LayerColor(const float* weights, const Palette& palette);
};

}  // namespace content
