/*
 * Converts builder data into three engine assets: a render mesh, a collision mesh and a physics
 * terrain. Each call returns a newly made object holding its own copy of the data, so the source
 * can be changed or dropped afterwards. ToTerrain stores heights relative to the lowest point,
 * which is why its result has to be paired with TerrainCorner.
 */
#include "content/kit/MeshBaker.h"

#include <algorithm>
#include <vector>

#include "engine/physics/TerrainData.h"
#include "engine/physics/TriangleMesh.h"
#include "engine/render/Mesh.h"

namespace content {

std::shared_ptr<eng::Mesh> MeshBaker::ToMesh(const MeshData& data, std::string name) {
    auto mesh = std::make_shared<eng::Mesh>(std::move(name));
    if (!eng::Mesh::keepArrays) {  // scenery nobody will draw: where it is is all that counts
        const Bounds3 b = data.bounds();
        mesh->SetBounds(eng::Bounds::FromMinMax(b.min, b.max));
        // At least one slot is declared, even for data without submeshes.
        mesh->SetSubMeshCount(std::max(data.submeshCount(), 1));
        return mesh;
    }
    mesh->SetVertices(data.vertices);
    mesh->SetNormals(data.normals);
    std::vector<eng::Color32> colors;
    colors.reserve(data.colors.size());
    for (const eng::Color& c : data.colors) colors.push_back(c.ToColor32());
    mesh->SetColors(colors);
    mesh->SetUVs(data.uv);
    mesh->SetSubMeshCount(std::max(data.submeshCount(), 1));
    // One buffer serves all slots; assign replaces the previous slot's indices.
    std::vector<int> indices;
    for (int s = 0; s < data.submeshCount(); ++s) {
        const auto& src = data.submeshes[static_cast<size_t>(s)];
        indices.assign(src.begin(), src.end());
        mesh->SetTriangles(indices, s);
    }
    return mesh;
}

std::shared_ptr<eng::TriangleMesh> MeshBaker::ToTriangleMesh(const MeshData& data, std::string name) {
    auto mesh = std::make_shared<eng::TriangleMesh>();
    mesh->name = std::move(name);
    mesh->vertices = data.vertices;
    // Slots index the same vertex array, so their lists can be joined without any offset.
    for (const auto& slot : data.submeshes) mesh->indices.insert(mesh->indices.end(), slot.begin(), slot.end());
    return mesh;
}

std::shared_ptr<eng::TerrainData> MeshBaker::ToTerrain(const TerrainData& t) {
    auto out = std::make_shared<eng::TerrainData>();
    // A single resolution describes both sides, so only a square grid converts; otherwise the
    // caller gets a default terrain, not null.
    if (t.empty() || t.cellsX != t.cellsZ) return out;
    float lo = t.minHeight(), hi = t.maxHeight();
    // The floor keeps level ground from dividing by zero; its heights all become 0.
    float range = std::max(hi - lo, 0.01f);
    int res = t.cellsX + 1;
    out->SetResolution(res);
    out->size = {t.width(), range, t.depth()};
    // With lo 2 and hi 12, a height of 7 is stored as 0.5 of the range 10.
    for (int z = 0; z < res; ++z)
        for (int x = 0; x < res; ++x) out->SetHeight(x, z, (t.height(x, z) - lo) / range);
    out->SetAlphamapSize(t.cellsX, t.cellsZ, kSurfaceLayerCount);
    out->alphamaps = t.weights;
    return out;
}

eng::Vector3 MeshBaker::TerrainCorner(const TerrainData& t) { return {t.origin.x, t.minHeight(), t.origin.z}; }

}  // namespace content
