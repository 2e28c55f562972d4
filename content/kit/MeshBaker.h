#pragma once
#include <memory>
#include <string>

#include "content/geometry/MeshData.h"
#include "content/kit/TerrainData.h"

namespace eng {
class Mesh;
struct TriangleMesh;
struct TerrainData;
}  // namespace eng

namespace content {

// Turns the builders' plain vertex data into engine assets: render meshes, collision triangle
// meshes and physics terrains.
struct MeshBaker {
    static std::shared_ptr<eng::Mesh> ToMesh(const MeshData& data, std::string name);
    // Every slot's triangles, for a static mesh collider.
    static std::shared_ptr<eng::TriangleMesh> ToTriangleMesh(const MeshData& data, std::string name);
    // Heights normalised over the terrain's own height range; place the collider's object at
    // TerrainCorner() so the heights land where they were built.
    static std::shared_ptr<eng::TerrainData> ToTerrain(const TerrainData& terrain);
    static eng::Vector3 TerrainCorner(const TerrainData& terrain);
};

}  // namespace content
