#pragma once
#include <string>
#include <vector>

#include "engine/math/Vector3.h"

namespace eng {

// A terrain's height grid and its texture-weight grid. The terrain's origin is its corner with the
// smallest x and z; heights are normalised (0..1 of size.y). Each height cell (x, z)-(x+1, z+1) is
// split into two triangles along its (x+1, z)-(x, z+1) diagonal, as the physics sees it.
struct TerrainData {
    int heightmapResolution = 0;  // samples per side (resolution x resolution)
    Vector3 size{100.0f, 10.0f, 100.0f};
    std::vector<float> heights;  // row-major: heights[z * resolution + x]

    int alphamapWidth = 0;         // texture-weight cells along x
    int alphamapHeight = 0;        // texture-weight cells along z
    int alphamapLayers = 0;        // texture layers per cell
    std::vector<float> alphamaps;  // weights[(z * alphamapWidth + x) * alphamapLayers + layer]

    // Sets the resolution and fills every sample with height (normalised).
    void SetResolution(int resolution, float height = 0.0f);
    float GetHeight(int x, int z) const;  // normalised; 0 outside the grid
    void SetHeight(int x, int z, float normalisedHeight);
    // World-space height above the terrain origin at local (x, z) in metres, on the physics triangles.
    float SampleHeight(float localX, float localZ) const;

    void SetAlphamapSize(int width, int height, int layers);
    float GetAlphamapWeight(int x, int z, int layer) const;
    void SetAlphamapWeight(int x, int z, int layer, float weight);
    // The texture layer with the largest weight in the cell under local (x, z) (the first on ties,
    // 0 when all weights are 0 or the grid is empty). Positions outside the terrain use the edge cell.
    int DominantLayerAt(float localX, float localZ) const;

    // True when the grids have the sizes their dimensions promise.
    bool valid() const;
};

}  // namespace eng
