#pragma once
#include <memory>

#include "engine/physics/Collider.h"
#include "engine/physics/TriangleMesh.h"

namespace eng {

// A triangle mesh. Static geometry uses the exact triangles; on a moving body (or with convex
// set) the mesh's convex hull is used instead, since triangle soups cannot be simulated.
class MeshCollider final : public Collider {
public:
    std::shared_ptr<const TriangleMesh> sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<const TriangleMesh> mesh);
    bool convex() const { return convex_; }
    void SetConvex(bool convex);
    ShapeDesc Describe() const override;

private:
    std::shared_ptr<const TriangleMesh> mesh_;
    bool convex_ = false;
};

}  // namespace eng
