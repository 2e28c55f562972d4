#pragma once
#include <array>
#include <vector>

#include "content/kit/SurfaceLayer.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace content {

// A heightfield on a square grid with one set of texture-layer weights per cell: the data the
// terrain mesh and the physics terrain share. Each cell is split into two triangles along the
// diagonal from its (x+1, z) corner to its (x, z+1) corner, and HeightAt follows that split
// exactly, so a wheel stands where the eye sees the ground. The mesh may be painted apart from
// the layers where the two should differ (ground hidden under a road, soft edges between layers).
struct TerrainData {
    eng::Vector3 origin;       // the (min x, min z) corner; heights are absolute
    float cellSize = 8.0f;
    int cellsX = 0, cellsZ = 0;
    std::vector<float> heights;   // (cellsX + 1) * (cellsZ + 1), row by row along +z
    std::vector<float> weights;   // cellsX * cellsZ * kSurfaceLayerCount, summing to 1 per cell
    std::vector<eng::Color> paint;  // cellsX * cellsZ colours to draw; empty: drawn from the layers

    void Resize(eng::Vector3 corner, float cell, int nx, int nz);
    bool empty() const { return cellsX == 0 || cellsZ == 0; }
    float width() const { return cellsX * cellSize; }
    float depth() const { return cellsZ * cellSize; }
    float& height(int ix, int iz) { return heights[static_cast<size_t>(iz * (cellsX + 1) + ix)]; }
    float height(int ix, int iz) const { return heights[static_cast<size_t>(iz * (cellsX + 1) + ix)]; }
    eng::Vector3 VertexPosition(int ix, int iz) const;
    float* cellWeights(int cx, int cz) { return &weights[static_cast<size_t>((cz * cellsX + cx) * kSurfaceLayerCount)]; }
    const float* cellWeights(int cx, int cz) const {
        return &weights[static_cast<size_t>((cz * cellsX + cx) * kSurfaceLayerCount)];
    }
    // Gives every cell a paint colour (black) to be filled in.
    void StartPaint() { paint.assign(static_cast<size_t>(cellsX * cellsZ), eng::Color::black()); }
    eng::Color& cellPaint(int cx, int cz) { return paint[static_cast<size_t>(cz * cellsX + cx)]; }

    // Ground height under a world point (clamped to the grid's edge outside it).
    float HeightAt(float x, float z) const;
    // Upward normal of the triangle under a world point.
    eng::Vector3 NormalAt(float x, float z) const;
    // The layer with the largest weight in the cell under a point (the first on ties).
    SurfaceLayer DominantLayerAt(float x, float z) const;
    float minHeight() const;
    float maxHeight() const;
};

}  // namespace content
