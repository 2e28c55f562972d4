#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"

namespace eng {

// Triangles for a static mesh collider: vertices and three indices per triangle. Shared between
// colliders by std::shared_ptr; a collider reads it when it (re)builds its shape.
struct TriangleMesh {
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<uint32_t> indices;

    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c) { indices.insert(indices.end(), {a, b, c}); }
    // The index triples that make real triangles: indices in range, finite corners, non-zero area.
    // Returns how many were dropped.
    int CollectValidTriangles(std::vector<int32_t>& out) const;
};

}  // namespace eng
