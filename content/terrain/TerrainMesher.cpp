#include "content/terrain/TerrainMesher.h"

#include <algorithm>

namespace content {

using eng::Color;
using eng::Vector3;

namespace {
// A stable shade for one half (k) of one facet, centred a little under 1.
float FaceShade(int fx, int fz, int k, float spread) {
    uint32_t h = static_cast<uint32_t>(fx) * 73856093u ^ static_cast<uint32_t>(fz) * 19349663u ^
                 static_cast<uint32_t>(k) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return 1.0f - spread * (7.0f / 12.0f) + static_cast<float>(h % 1000u) / 1000.0f * spread;
}
}  // namespace

Color TerrainMesher::LayerColor(const float* w, const Palette& palette) {
    Color c{0, 0, 0, 1};
    for (int k = 0; k < kSurfaceLayerCount; ++k) {
        c.r += palette.layers[k].r * w[k];
        c.g += palette.layers[k].g * w[k];
        c.b += palette.layers[k].b * w[k];
    }
    c.a = 1.0f;
    return c;
}

Color TerrainMesher::CellColor(const TerrainData& t, const Palette& palette, int cx, int cz) {
    if (!t.paint.empty()) return t.paint[static_cast<size_t>(cz * t.cellsX + cx)];
    return LayerColor(t.cellWeights(cx, cz), palette);
}

std::vector<MeshData> TerrainMesher::BuildTiles(const TerrainData& t, const Palette& palette, int tileCells,
                                                TerrainFacets facets) {
    std::vector<MeshData> tiles;
    if (t.empty()) return tiles;
    tileCells = std::max(tileCells, 1);
    int f = std::max(facets.cells, 1);
    for (int tz = 0; tz < t.cellsZ; tz += tileCells)
        for (int tx = 0; tx < t.cellsX; tx += tileCells) {
            MeshData m;
            int ex = std::min(tx + tileCells, t.cellsX), ez = std::min(tz + tileCells, t.cellsZ);
            for (int cz = tz; cz < ez; ++cz)
                for (int cx = tx; cx < ex; ++cx) {
                    Vector3 v00 = t.VertexPosition(cx, cz), v10 = t.VertexPosition(cx + 1, cz);
                    Vector3 v01 = t.VertexPosition(cx, cz + 1), v11 = t.VertexPosition(cx + 1, cz + 1);
                    Color base = CellColor(t, palette, cx, cz);
                    // Split along (x+1, z)-(x, z+1), the same way the physics terrain does; a
                    // facet's two halves are split along the same diagonal, so each triangle
                    // of a cell falls wholly in one of them.
                    int diagonal = cx % f + cz % f;
                    int k0 = diagonal <= f - 1 ? 0 : 1, k1 = diagonal <= f - 2 ? 0 : 1;
                    Color c0 = Shade(base, FaceShade(cx / f, cz / f, k0, facets.spread));
                    Color c1 = Shade(base, FaceShade(cx / f, cz / f, k1, facets.spread));
                    m.AddFlatTriangle(v00, v01, v10, c0);
                    m.AddFlatTriangle(v10, v01, v11, c1);
                }
            tiles.push_back(std::move(m));
        }
    return tiles;
}

}  // namespace content
