#pragma once
#include <vector>

#include "content/geometry/MeshData.h"
#include "content/kit/Palette.h"
#include "content/kit/TerrainData.h"

namespace content {

// Turns a heightfield into flat-shaded tiles of about tileCells x tileCells cells, coloured by
// their texture layers with a little per-face variation (the low-poly look).
struct TerrainMesher {
    static std::vector<MeshData> BuildTiles(const TerrainData& terrain, const Palette& palette, int tileCells = 28);
    // The colour of one cell from its layer weights.
    static eng::Color CellColor(const TerrainData& terrain, const Palette& palette, int cx, int cz);
};

}  // namespace content
