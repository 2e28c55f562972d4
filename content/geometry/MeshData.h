#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace content {

// A colour darkened (or brightened) by k, keeping its alpha.
inline eng::Color Shade(eng::Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Where a part sits relative to the mesh it is appended to.
struct Pose {
    eng::Vector3 position;
    eng::Quaternion rotation;
    eng::Vector3 scale = eng::Vector3::one();

    eng::Vector3 Apply(eng::Vector3 p) const { return position + rotation * eng::Vector3::Scale(p, scale); }
};

// Axis-aligned box in mesh space.
struct Bounds3 {
    eng::Vector3 min;
    eng::Vector3 max;
    eng::Vector3 center() const { return (min + max) * 0.5f; }
    eng::Vector3 size() const { return max - min; }
};

// Plain vertex data built by the content builders before it becomes an engine mesh: positions,
// normals, colours, texture coordinates and one triangle list per material slot. Faces are flat
// shaded (own vertices per face), which is the low-poly look of the game.
struct MeshData {
    std::vector<eng::Vector3> vertices;
    std::vector<eng::Vector3> normals;
    std::vector<eng::Color> colors;
    std::vector<eng::Vector2> uv;
    std::vector<std::vector<uint32_t>> submeshes = std::vector<std::vector<uint32_t>>(1);

    int vertexCount() const { return static_cast<int>(vertices.size()); }
    int triangleCount() const;
    int submeshCount() const { return static_cast<int>(submeshes.size()); }
    bool empty() const { return vertices.empty(); }
    // Grows the slot list so that slot `submesh` exists.
    void EnsureSubmesh(int submesh);

    uint32_t AddVertex(eng::Vector3 p, eng::Vector3 n, eng::Color c, eng::Vector2 t = {});
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c, int submesh = 0);
    // A face with its own vertices and its face normal; winding is clockwise seen from the front.
    void AddFlatTriangle(eng::Vector3 a, eng::Vector3 b, eng::Vector3 c, eng::Color color, int submesh = 0);
    // Quad a-b-c-d in order around its edge (clockwise from the front), split along a-c.
    void AddFlatQuad(eng::Vector3 a, eng::Vector3 b, eng::Vector3 c, eng::Vector3 d, eng::Color color,
                     int submesh = 0);
    // Same quad with texture coordinates per corner.
    void AddFlatQuadUV(eng::Vector3 a, eng::Vector3 b, eng::Vector3 c, eng::Vector3 d, eng::Color color,
                       eng::Vector2 ta, eng::Vector2 tb, eng::Vector2 tc, eng::Vector2 td, int submesh = 0);
    // Appends another mesh placed at pose; its slot k goes to slot k + submeshOffset.
    void Append(const MeshData& other, const Pose& pose = {}, int submeshOffset = 0);
    // Appends another mesh with every face in one slot and, when tint is given, recoloured.
    void AppendInto(const MeshData& other, const Pose& pose, int submesh);
    void AppendTinted(const MeshData& other, const Pose& pose, eng::Color tint, int submesh = 0);

    Bounds3 bounds() const;
    // A fingerprint of every vertex attribute and index, to check that builders are deterministic.
    uint64_t Fingerprint() const;
};

}  // namespace content
