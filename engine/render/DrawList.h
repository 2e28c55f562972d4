#pragma once
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/render/RenderBackend.h"

namespace eng {

// What a renderer is drawn for: the camera's position and axes (billboards face them).
struct CameraView {
    Vector3 position;
    Vector3 forward = Vector3::forward();
    Vector3 right = Vector3::right();
    Vector3 up = Vector3::up();
    bool shadowPass = false;
};

// The draw items one camera collects from its visible renderers; reused frame after frame.
class DrawList {
public:
    void Clear() { items_.clear(); }
    void Add(const Mesh* mesh, int subMesh, const Material* material, const Matrix4x4& model, int queue,
             bool receiveShadows, float distance) {
        DrawItem& d = items_.emplace_back();
        d.mesh = mesh;
        d.subMesh = subMesh;
        d.material = material;
        d.model = model;
        d.queue = queue;
        d.receiveShadows = receiveShadows;
        d.distance = distance;
    }
    std::vector<DrawItem>& items() { return items_; }
    const std::vector<DrawItem>& items() const { return items_; }

private:
    std::vector<DrawItem> items_;
};

}  // namespace eng
