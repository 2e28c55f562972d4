#include "content/terrain/TerrainMesher.h"

#include <algorithm>

namespace content {

using eng::Color;
using eng::Vector3;

namespace {
// A stable per-face shade in 0.93..1.05 from the cell's coordinates.
float FaceShade(int cx, int cz, int k) {
    uint32_t h = static_cast<uint32_t>(cx) * 73856093u ^ static_cast<uint32_t>(cz) * 19349663u ^
                 static_cast<uint32_t>(k) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return 0.93f + static_cast<float>(h % 1000u) / 1000.0f * 0.12f;
}
}  // namespace

Color TerrainMesher::CellColor(const TerrainData& t, const Palette& palette, int cx, int cz) {
    const float* w = t.cellWeights(cx, cz);
    Color c{0, 0, 0, 1};
    for (int k = 0; k < kSurfaceLayerCount; ++k) {
        c.r += palette.layers[k].r * w[k];
        c.g += palette.layers[k].g * w[k];
        c.b += palette.layers[k].b * w[k];
    }
    c.a = 1.0f;
    return c;
}

std::vector<MeshData> TerrainMesher::BuildTiles(const TerrainData& t, const Palette& palette, int tileCells) {
    std::vector<MeshData> tiles;
    if (t.empty()) return tiles;
    tileCells = std::max(tileCells, 1);
    for (int tz = 0; tz < t.cellsZ; tz += tileCells)
        for (int tx = 0; tx < t.cellsX; tx += tileCells) {
            MeshData m;
            int ex = std::min(tx + tileCells, t.cellsX), ez = std::min(tz + tileCells, t.cellsZ);
            for (int cz = tz; cz < ez; ++cz)
                for (int cx = tx; cx < ex; ++cx) {
                    Vector3 v00 = t.VertexPosition(cx, cz), v10 = t.VertexPosition(cx + 1, cz);
                    Vector3 v01 = t.VertexPosition(cx, cz + 1), v11 = t.VertexPosition(cx + 1, cz + 1);
                    Color base = CellColor(t, palette, cx, cz);
                    // Split along (x+1, z)-(x, z+1), the same way the physics terrain does.
                    Color c0 = Shade(base, FaceShade(cx, cz, 0)), c1 = Shade(base, FaceShade(cx, cz, 1));
                    m.AddFlatTriangle(v00, v01, v10, c0);
                    m.AddFlatTriangle(v10, v01, v11, c1);
                }
            tiles.push_back(std::move(m));
        }
    return tiles;
}

}  // namespace content
