/*
 * Holds a shared mesh and a convex flag, marks the shape dirty on each change, and describes
 * either a convex or an exact mesh.
 */
#include "engine/physics/MeshCollider.h"

namespace eng {

void MeshCollider::SetSharedMesh(std::shared_ptr<const TriangleMesh> mesh) {
    mesh_ = std::move(mesh);
    MarkShapeDirty();
}

void MeshCollider::SetConvex(bool convex) {
    convex_ = convex;
    MarkShapeDirty();
}

ShapeDesc MeshCollider::Describe() const {
    ShapeDesc d;
    d.kind = convex_ ? ShapeDesc::Kind::ConvexMesh : ShapeDesc::Kind::Mesh;
    d.mesh = mesh_;
    return d;
}

}  // namespace eng
