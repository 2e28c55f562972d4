#include "engine/render/MeshFilter.h"

#include "engine/render/Mesh.h"

namespace eng {

// A clone of an object with its own (dented) mesh gets its own copy of that mesh.
MeshFilter::MeshFilter(const MeshFilter& other)
    : Component(other), mesh_(other.own_ && other.mesh_ ? std::make_shared<Mesh>(*other.mesh_) : other.mesh_),
      own_(other.own_) {}

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    own_ = false;
}

std::shared_ptr<Mesh> MeshFilter::mesh() {
    if (!own_) {
        mesh_ = mesh_ ? std::make_shared<Mesh>(*mesh_) : std::make_shared<Mesh>();
        mesh_->SetName(mesh_->name() + " (Instance)");
        own_ = true;
    }
    return mesh_;
}

}  // namespace eng
