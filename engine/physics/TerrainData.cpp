/*
 * Keeps a terrain's heights and texture weights in two flat arrays and answers lookups at local
 * positions. SetResolution and SetAlphamapSize size the arrays, and the per-cell getters and
 * setters index into them. SampleHeight and DominantLayerAt turn metres into grid coordinates and
 * read through those getters. Lookups check valid() first, so an array whose length disagrees with
 * its dimensions is not indexed.
 */
#include "engine/physics/TerrainData.h"

#include <algorithm>
#include <cmath>

namespace eng {

// Earlier samples are discarded, not resampled; a negative resolution leaves an empty grid.
void TerrainData::SetResolution(int resolution, float height) {
    heightmapResolution = std::max(0, resolution);
    heights.assign(static_cast<size_t>(heightmapResolution) * static_cast<size_t>(heightmapResolution),
                   height);
}

float TerrainData::GetHeight(int x, int z) const {
    // valid() covers both grids, so a wrongly sized weight array also makes heights read as 0.
    if (x < 0 || z < 0 || x >= heightmapResolution || z >= heightmapResolution || !valid()) return 0.0f;
    return heights[static_cast<size_t>(z) * static_cast<size_t>(heightmapResolution) +
                   static_cast<size_t>(x)];
}

void TerrainData::SetHeight(int x, int z, float h) {
    if (x < 0 || z < 0 || x >= heightmapResolution || z >= heightmapResolution || !valid()) return;
    heights[static_cast<size_t>(z) * static_cast<size_t>(heightmapResolution) + static_cast<size_t>(x)] = h;
}

float TerrainData::SampleHeight(float localX, float localZ) const {
    if (heightmapResolution < 2 || !valid()) return 0.0f;
    const float cells = static_cast<float>(heightmapResolution - 1);
    const float gx = std::clamp(localX / size.x * cells, 0.0f, cells);
    const float gz = std::clamp(localZ / size.z * cells, 0.0f, cells);
    // The cap keeps x0 + 1 inside the grid at the far edge. With 3 samples over 100 m, localX 75
    // gives gx 1.5, x0 1 and fx 0.5; localX 100 gives gx 2, x0 1 and fx 1, which lands on the last
    // sample.
    const int x0 = std::min(static_cast<int>(gx), heightmapResolution - 2);
    const int z0 = std::min(static_cast<int>(gz), heightmapResolution - 2);
    const float fx = gx - static_cast<float>(x0), fz = gz - static_cast<float>(z0);
    const float h00 = GetHeight(x0, z0), h10 = GetHeight(x0 + 1, z0);
    const float h01 = GetHeight(x0, z0 + 1), h11 = GetHeight(x0 + 1, z0 + 1);
    // The two triangles of the cell meet on the (1,0)-(0,1) diagonal.
    const float h = fx + fz <= 1.0f ? h00 + (h10 - h00) * fx + (h01 - h00) * fz
                                    : h11 + (h01 - h11) * (1.0f - fx) + (h10 - h11) * (1.0f - fz);
    return h * size.y;
}

void TerrainData::SetAlphamapSize(int width, int height, int layers) {
    alphamapWidth = std::max(0, width);
    alphamapHeight = std::max(0, height);
    alphamapLayers = std::max(0, layers);
    alphamaps.assign(static_cast<size_t>(alphamapWidth) * static_cast<size_t>(alphamapHeight) *
                         static_cast<size_t>(alphamapLayers),
                     0.0f);
}

float TerrainData::GetAlphamapWeight(int x, int z, int layer) const {
    if (x < 0 || z < 0 || layer < 0 || x >= alphamapWidth || z >= alphamapHeight || layer >= alphamapLayers ||
        !valid())
        return 0.0f;
    // Layers are innermost, so one cell's weights lie side by side: with width 4 and 3 layers, x
    // 1, z 2, layer 1 is index (2 * 4 + 1) * 3 + 1 = 28.
    return alphamaps[(static_cast<size_t>(z) * static_cast<size_t>(alphamapWidth) + static_cast<size_t>(x)) *
                         static_cast<size_t>(alphamapLayers) +
                     static_cast<size_t>(layer)];
}

void TerrainData::SetAlphamapWeight(int x, int z, int layer, float weight) {
    if (x < 0 || z < 0 || layer < 0 || x >= alphamapWidth || z >= alphamapHeight || layer >= alphamapLayers ||
        !valid())
        return;
    alphamaps[(static_cast<size_t>(z) * static_cast<size_t>(alphamapWidth) + static_cast<size_t>(x)) *
                  static_cast<size_t>(alphamapLayers) +
              static_cast<size_t>(layer)] = weight;
}

int TerrainData::DominantLayerAt(float localX, float localZ) const {
    if (alphamapWidth <= 0 || alphamapHeight <= 0 || alphamapLayers <= 0 || !valid()) return 0;
    // The negated comparisons refuse a NaN size too, and converting a non-finite position to int
    // below would be undefined.
    if (!(size.x > 0.0f) || !(size.z > 0.0f) || !std::isfinite(localX) || !std::isfinite(localZ)) return 0;
    // Truncated like the grid lookup of the surface detection, then kept inside the grid.
    const int x = std::clamp(static_cast<int>(localX / size.x * static_cast<float>(alphamapWidth)), 0,
                             alphamapWidth - 1);
    // With 4 cells over 100 m, 60 becomes 2.4 and so cell 2; 100 becomes 4 and is clamped to 3.
    const int z = std::clamp(static_cast<int>(localZ / size.z * static_cast<float>(alphamapHeight)), 0,
                             alphamapHeight - 1);
    int best = 0;
    float bestWeight = GetAlphamapWeight(x, z, 0);
    for (int layer = 1; layer < alphamapLayers; ++layer) {
        const float w = GetAlphamapWeight(x, z, layer);
        // Strictly greater, so the lowest layer wins a tie: weights 0.2, 0.4, 0.4 give layer 1.
        if (w > bestWeight) {
            best = layer;
            bestWeight = w;
        }
    }
    return best;
}

// The fields are public and can change without the setters, so the lengths are compared anew on
// each call. Two empty grids count as valid.
bool TerrainData::valid() const {
    const size_t res = static_cast<size_t>(std::max(0, heightmapResolution));
    const size_t alpha = static_cast<size_t>(std::max(0, alphamapWidth)) *
                         static_cast<size_t>(std::max(0, alphamapHeight)) *
                         static_cast<size_t>(std::max(0, alphamapLayers));
    return heights.size() == res * res && alphamaps.size() == alpha;
}

}  // namespace eng
