/*
 * Sizes the height grid and answers height, slope and surface queries at world positions. The
 * point queries go through Locate, which turns a position into a cell and a fraction across it, so
 * they agree on which cell a point belongs to. Resize must come before the grid is filled, since
 * it discards the previous contents.
 */
#include "content/kit/TerrainData.h"

#include <algorithm>
#include <cmath>

namespace content {

using eng::Vector3;

void TerrainData::Resize(Vector3 corner, float cell, int nx, int nz) {
    origin = corner;
    cellSize = cell;
    cellsX = std::max(nx, 1);
    cellsZ = std::max(nz, 1);
    // Heights sit on corners and weights on cells: a 2 by 2 grid has 9 heights and 24 weights.
    // Weights start at zero, so the caller has to fill them.
    heights.assign(static_cast<size_t>((cellsX + 1) * (cellsZ + 1)), corner.y);
    weights.assign(static_cast<size_t>(cellsX * cellsZ * kSurfaceLayerCount), 0.0f);
    paint.clear();
}

Vector3 TerrainData::VertexPosition(int ix, int iz) const {
    return {origin.x + ix * cellSize, height(ix, iz), origin.z + iz * cellSize};
}

namespace {
struct Local {
    int ix, iz;
    float tx, tz;
};
Local Locate(const TerrainData& t, float x, float z) {
    float fx = std::clamp((x - t.origin.x) / t.cellSize, 0.0f, static_cast<float>(t.cellsX));
    float fz = std::clamp((z - t.origin.z) / t.cellSize, 0.0f, static_cast<float>(t.cellsZ));
    // On the far edge the fraction becomes 1 instead of the cell moving on: with 4 cells, fx 4
    // gives cell 3 and tx 1, so corner ix + 1 stays inside the array.
    int ix = std::min(static_cast<int>(fx), t.cellsX - 1);
    int iz = std::min(static_cast<int>(fz), t.cellsZ - 1);
    return {ix, iz, fx - ix, fz - iz};
}
}  // namespace

float TerrainData::HeightAt(float x, float z) const {
    if (empty()) return origin.y;
    Local l = Locate(*this, x, z);
    float h00 = height(l.ix, l.iz), h10 = height(l.ix + 1, l.iz);
    float h01 = height(l.ix, l.iz + 1), h11 = height(l.ix + 1, l.iz + 1);
    // Up to the diagonal the plane is measured from h00, past it from h11. Both give the same
    // height on the diagonal, so there is no step.
    if (l.tx + l.tz <= 1.0f) return h00 + l.tx * (h10 - h00) + l.tz * (h01 - h00);
    return h11 + (1.0f - l.tx) * (h01 - h11) + (1.0f - l.tz) * (h10 - h11);
}

Vector3 TerrainData::NormalAt(float x, float z) const {
    if (empty()) return Vector3::up();
    Local l = Locate(*this, x, z);
    float s = cellSize;
    float h00 = height(l.ix, l.iz), h10 = height(l.ix + 1, l.iz);
    float h01 = height(l.ix, l.iz + 1), h11 = height(l.ix + 1, l.iz + 1);
    // Slopes of the plane of the triangle under the point.
    float dx = l.tx + l.tz <= 1.0f ? (h10 - h00) / s : (h11 - h01) / s;
    float dz = l.tx + l.tz <= 1.0f ? (h01 - h00) / s : (h11 - h10) / s;
    return Vector3{-dx, 1.0f, -dz}.normalized();
}

SurfaceLayer TerrainData::DominantLayerAt(float x, float z) const {
    if (empty()) return SurfaceLayer::Asphalt;
    Local l = Locate(*this, x, z);
    // Strict comparison from layer 0 means a cell whose weights are all zero reports Asphalt.
    const float* w = cellWeights(l.ix, l.iz);
    int best = 0;
    for (int k = 1; k < kSurfaceLayerCount; ++k)
        if (w[k] > w[best]) best = k;
    return static_cast<SurfaceLayer>(best);
}

float TerrainData::minHeight() const {
    return heights.empty() ? origin.y : *std::min_element(heights.begin(), heights.end());
}

float TerrainData::maxHeight() const {
    return heights.empty() ? origin.y : *std::max_element(heights.begin(), heights.end());
}

}  // namespace content
