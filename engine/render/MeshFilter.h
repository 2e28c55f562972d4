#pragma once
#include <memory>

#include "engine/core/Component.h"

namespace eng {

class Mesh;

// Holds the mesh a MeshRenderer draws. sharedMesh() is the asset; mesh() makes this object's own
// copy ("<name> (Instance)") on first use, so denting one truck never changes another.
class MeshFilter : public Component {
public:
    MeshFilter() = default;
    MeshFilter(const MeshFilter& other);

    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);
    std::shared_ptr<Mesh> mesh();
    void SetMesh(std::shared_ptr<Mesh> mesh) { SetSharedMesh(std::move(mesh)); }
    bool hasOwnMesh() const { return own_; }

private:
    std::shared_ptr<Mesh> mesh_;
    bool own_ = false;
};

}  // namespace eng
