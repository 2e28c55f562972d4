/*
 * Turns an object's mesh and materials into draw-list entries, one for each non-empty sub-mesh
 * that has a usable material. Both the bounds and the draws look up the MeshFilter again on each
 * call, so a swapped mesh takes effect without any cache to refresh. The list is handed raw
 * pointers, which carry no ownership.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Shader.h"

namespace eng {

MeshFilter* MeshRenderer::filter() const { return gameObject().GetComponent<MeshFilter>(); }

Bounds MeshRenderer::bounds() const {
    const MeshFilter* f = filter();
    const Mesh* mesh = f ? f->sharedMesh().get() : nullptr;
    if (!mesh) return Bounds(transform().position(), Vector3::zero());
    return mesh->bounds().Transformed(transform().localToWorldMatrix());
}

void MeshRenderer::CollectDraws(DrawList& out, const CameraView& view) {
    const MeshFilter* f = filter();
    const Mesh* mesh = f ? f->sharedMesh().get() : nullptr;
    const auto& mats = sharedMaterials();
    if (!mesh || mesh->vertexCount() == 0 || mats.empty()) return;
    const Matrix4x4 model = transform().localToWorldMatrix();
    if (view.shadowPass && shadowCasterMesh) {
        const Material* m = mats.front().get();
        if (!m || !m->shader() || !m->shader()->castsShadows()) return;
        for (int s = 0; s < shadowCasterMesh->subMeshCount(); ++s)
            if (shadowCasterMesh->subMesh(s).count > 0) out.Add(shadowCasterMesh.get(), s, m, model, m->renderQueue(), false, 0.0f);
        return;
    }
    const Bounds world = mesh->bounds().Transformed(model);
    // Far extent: the distance to the centre plus the radius (see the draw order).
    const float distance = Vector3::Distance(world.center, view.position) + world.extents.magnitude();
    for (int s = 0; s < mesh->subMeshCount(); ++s) {
        if (mesh->subMesh(s).count == 0) continue;
        // With 2 materials and 4 sub-meshes the indices run 0, 1, 1, 1. The subtraction relies on
        // the empty check above.
        const Material* m = mats[std::min(static_cast<size_t>(s), mats.size() - 1)].get();
        if (!m) continue;
        if (view.shadowPass && (!m->shader() || !m->shader()->castsShadows())) continue;
        out.Add(mesh, s, m, model, m->renderQueue(), receiveShadows, distance);
    }
}

}  // namespace eng
