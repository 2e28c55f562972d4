#pragma once
#include <memory>

#include "engine/render/Renderer.h"

namespace eng {

class Mesh;
class MeshFilter;

// Draws the mesh of the MeshFilter on its object, one material per sub-mesh (the last material is
// reused when there are fewer materials than sub-meshes).
class MeshRenderer : public Renderer {
public:
    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer& other) : Renderer(other), shadowCasterMesh(other.shadowCasterMesh) {}

    // A simpler stand-in drawn into the shadow map instead of the visible mesh (small details cast
    // no shadow worth their triangles). Null: the visible mesh casts.
    std::shared_ptr<Mesh> shadowCasterMesh;

    Bounds bounds() const override;
    void CollectDraws(DrawList& out, const CameraView& view) override;

private:
    MeshFilter* filter() const;
};

}  // namespace eng
