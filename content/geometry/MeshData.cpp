/*
 * Gathers faces into four parallel vertex arrays and one index list per slot. The flat-face
 * methods compute a normal, add fresh corners through AddVertex and join them through AddTriangle.
 * AppendTinted builds on AppendInto, which builds on Append, where placing, normal correction and
 * index shifting happen. An index addresses all four arrays at once, so they must stay equally
 * long.
 */
#include "content/geometry/MeshData.h"

#include <cstring>
#include <limits>

namespace content {

using eng::Color;
using eng::Vector2;
using eng::Vector3;

int MeshData::triangleCount() const {
    size_t n = 0;
    for (const auto& s : submeshes) n += s.size();
    return static_cast<int>(n / 3);
}

// Slots skipped on the way are created empty: asking a one-slot mesh for slot 2 leaves it with
// three.
void MeshData::EnsureSubmesh(int submesh) {
    if (submesh >= static_cast<int>(submeshes.size())) submeshes.resize(static_cast<size_t>(submesh) + 1);
}

uint32_t MeshData::AddVertex(Vector3 p, Vector3 n, Color c, Vector2 t) {
    vertices.push_back(p);
    normals.push_back(n);
    colors.push_back(c);
    uv.push_back(t);
    return static_cast<uint32_t>(vertices.size() - 1);
}

void MeshData::AddTriangle(uint32_t a, uint32_t b, uint32_t c, int submesh) {
    // Must precede taking the reference, since growing the slot list can move its lists.
    EnsureSubmesh(submesh);
    auto& list = submeshes[static_cast<size_t>(submesh)];
    list.push_back(a);
    list.push_back(b);
    list.push_back(c);
}

namespace {
// Clockwise from the front in a left-handed frame: (b - a) x (c - a) points at the viewer.
Vector3 FaceNormal(Vector3 a, Vector3 b, Vector3 c) {
    // With a at the origin, b at (0, 0, 1) and c at (1, 0, 0) this gives (0, 1, 0); a face without
    // area falls back to up.
    Vector3 n = Vector3::Cross(b - a, c - a).normalized();
    return n == Vector3::zero() ? Vector3::up() : n;
}
}  // namespace

void MeshData::AddFlatTriangle(Vector3 a, Vector3 b, Vector3 c, Color color, int submesh) {
    Vector3 n = FaceNormal(a, b, c);
    // Texture coordinates come from the plan position, so neighbouring ground triangles continue
    // the same texture.
    uint32_t i = AddVertex(a, n, color, {a.x, a.z});
    AddVertex(b, n, color, {b.x, b.z});
    AddVertex(c, n, color, {c.x, c.z});
    AddTriangle(i, i + 1, i + 2, submesh);
}

void MeshData::AddFlatQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color color, int submesh) {
    AddFlatQuadUV(a, b, c, d, color, {0, 0}, {1, 0}, {1, 1}, {0, 1}, submesh);
}

void MeshData::AddFlatQuadUV(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color color, Vector2 ta, Vector2 tb,
                             Vector2 tc, Vector2 td, int submesh) {
    // One normal for the whole quad keeps slightly bent quads (banked road) looking like one face.
    Vector3 n = (FaceNormal(a, b, c) + FaceNormal(a, c, d)).normalized();
    if (n == Vector3::zero()) n = Vector3::up();
    uint32_t i = AddVertex(a, n, color, ta);
    AddVertex(b, n, color, tb);
    AddVertex(c, n, color, tc);
    AddVertex(d, n, color, td);
    AddTriangle(i, i + 1, i + 2, submesh);
    AddTriangle(i, i + 2, i + 3, submesh);
}

void MeshData::Append(const MeshData& other, const Pose& pose, int submeshOffset) {
    // Taken before any vertex is added: it shifts the other mesh's indices past those already
    // here.
    uint32_t base = static_cast<uint32_t>(vertices.size());
    // A mirrored scale flips the winding; swap two corners so faces stay front-facing.
    bool mirrored = pose.scale.x * pose.scale.y * pose.scale.z < 0.0f;
    // Dividing normals by the scale keeps them square to stretched faces: under scale (2, 1, 1) a
    // 45 degree normal leans towards y. No scale component may be zero.
    Vector3 inv{1.0f / pose.scale.x, 1.0f / pose.scale.y, 1.0f / pose.scale.z};
    for (int i = 0; i < other.vertexCount(); ++i) {
        vertices.push_back(pose.Apply(other.vertices[i]));
        normals.push_back((pose.rotation * Vector3::Scale(other.normals[i], inv)).normalized());
        colors.push_back(other.colors[i]);
        uv.push_back(other.uv[i]);
    }
    for (int s = 0; s < other.submeshCount(); ++s) {
        const auto& src = other.submeshes[static_cast<size_t>(s)];
        // Skipped before EnsureSubmesh, so an empty slot does not add one here.
        if (src.empty()) continue;
        EnsureSubmesh(s + submeshOffset);
        auto& dst = submeshes[static_cast<size_t>(s + submeshOffset)];
        for (size_t k = 0; k + 2 < src.size(); k += 3) {
            dst.push_back(base + src[k]);
            dst.push_back(base + src[mirrored ? k + 2 : k + 1]);
            dst.push_back(base + src[mirrored ? k + 1 : k + 2]);
        }
    }
}

void MeshData::AppendInto(const MeshData& other, const Pose& pose, int submesh) {
    // Works on a copy, so the caller's mesh keeps its slots.
    MeshData flat = other;
    std::vector<uint32_t> all;
    for (const auto& s : flat.submeshes) all.insert(all.end(), s.begin(), s.end());
    flat.submeshes.assign(1, std::move(all));
    Append(flat, pose, submesh);
}

void MeshData::AppendTinted(const MeshData& other, const Pose& pose, Color tint, int submesh) {
    // Marks where the new vertices begin, so the tint leaves earlier ones alone.
    size_t first = vertices.size();
    AppendInto(other, pose, submesh);
    for (size_t i = first; i < colors.size(); ++i) colors[i] = colors[i] * tint;
}

Bounds3 MeshData::bounds() const {
    if (vertices.empty()) return {};
    // Starts from a real vertex, since starting at zero would stretch the box to the origin.
    Bounds3 b{vertices[0], vertices[0]};
    for (const Vector3& v : vertices) {
        b.min = Vector3::Min(b.min, v);
        b.max = Vector3::Max(b.max, v);
    }
    return b;
}

namespace {
// FNV-1a over raw bytes: the same floats in the same order give the same value.
struct Fnv {
    uint64_t h = 1469598103934665603ull;
    void Add(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    }
};
}  // namespace

uint64_t MeshData::Fingerprint() const {
    Fnv f;
    if (!vertices.empty()) f.Add(vertices.data(), vertices.size() * sizeof(Vector3));
    if (!normals.empty()) f.Add(normals.data(), normals.size() * sizeof(Vector3));
    if (!colors.empty()) f.Add(colors.data(), colors.size() * sizeof(Color));
    if (!uv.empty()) f.Add(uv.data(), uv.size() * sizeof(Vector2));
    for (const auto& s : submeshes) {
        // The length goes in first, so moving triangles from one slot to the next changes the
        // value even when the joined index sequence is the same.
        uint64_t n = s.size();
        f.Add(&n, sizeof n);
        if (!s.empty()) f.Add(s.data(), s.size() * sizeof(uint32_t));
    }
    return f.h;
}

}  // namespace content
