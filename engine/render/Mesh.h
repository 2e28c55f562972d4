#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Color32.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/render/Bounds.h"

namespace eng {

// Geometry in the object's local space: per-vertex arrays of equal length and one index list per
// sub-mesh (one material slot each). Triangles wind clockwise seen from their front. Any change
// reaches the GPU at the next draw. Meshes are shared assets; a renderer's own copy comes from
// MeshFilter::mesh().
class Mesh {
public:
    // False in a run that never draws (headless): builders of static scenery may then make meshes
    // that keep only their bounds and sub-mesh count, without the vertex and index arrays.
    static inline bool keepArrays = true;

    explicit Mesh(std::string name = "Mesh");
    Mesh(const Mesh& other);  // a copy with its own identity on the GPU
    Mesh& operator=(const Mesh&) = delete;
    ~Mesh();

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Vector4>& tangents() const { return tangents_; }
    const std::vector<Color32>& colors() const { return colors_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    // Setters copy into the existing storage, so rewriting same-sized arrays every frame does not
    // allocate.
    void SetVertices(std::span<const Vector3> v);
    void SetNormals(std::span<const Vector3> n);
    void SetTangents(std::span<const Vector4> t);
    void SetColors(std::span<const Color32> c);
    void SetUVs(std::span<const Vector2> uv);

    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    void SetSubMeshCount(int count);
    // Indices of one sub-mesh (three per triangle); out-of-range indices are dropped with a log line.
    void SetTriangles(std::span<const int> triangles, int subMesh = 0);
    std::vector<int> GetTriangles(int subMesh = 0) const;
    // Every sub-mesh's triangles, one after the other.
    std::vector<int> triangles() const;
    int triangleCount() const { return static_cast<int>(indices_.size() / 3); }
    // The packed index list and where each sub-mesh sits in it (for backends).
    const std::vector<uint32_t>& indexData() const { return indices_; }
    struct SubMesh {
        uint32_t start = 0;
        uint32_t count = 0;
    };
    const SubMesh& subMesh(int i) const { return subMeshes_[static_cast<size_t>(i)]; }

    // Computed from the vertices unless set by hand.
    const Bounds& bounds() const;
    void SetBounds(const Bounds& b);
    void RecalculateBounds();
    // Smooth normals where vertices are shared; flat where they are not.
    void RecalculateNormals();
    void RecalculateTangents();

    // Partial rewrites for a mesh that changes a little at a time (skid marks). Each non-empty span
    // overwrites its array from `start` on; the arrays keep their sizes, and a span that would run
    // past its array is dropped with a log line. Only the changed spans reach the GPU.
    struct VertexSpans {
        std::span<const Vector3> vertices;
        std::span<const Vector3> normals;
        std::span<const Vector4> tangents;
        std::span<const Color32> colors;
        std::span<const Vector2> uv;
    };
    void UpdateVertices(int start, const VertexSpans& spans);
    // Overwrites indices of one sub-mesh from its `start`-th index on; out-of-range vertex indices
    // become 0 (a degenerate triangle) with a log line.
    void UpdateTriangles(int start, std::span<const int> triangles, int subMesh = 0);
    // What changed by partial rewrites since the uploader last called MarkUploaded: valid when
    // `since` (the version the uploader holds) is at least `fromVersion` and nothing but partial
    // rewrites came after it. Ranges are [begin, end) of vertices and of the packed index list.
    struct ChangedRange {
        uint32_t fromVersion = 0;
        uint32_t vertexBegin = 0, vertexEnd = 0;
        uint32_t indexBegin = 0, indexEnd = 0;
        bool valid = false;
    };
    ChangedRange ChangedSince(uint32_t since) const;
    // The single uploader (the GL backend) has everything up to the current version.
    void MarkUploaded() const;

    // Hint that the mesh changes often (kept in a streaming GPU buffer).
    void MarkDynamic() { dynamic_ = true; }
    bool isDynamic() const { return dynamic_; }
    void Clear();

    uint64_t resourceId() const { return resourceId_; }
    // Grows with every change of the arrays (backends re-upload when it moved).
    uint32_t version() const { return version_; }

private:
    void Touch() {
        ++version_;
        if (!boundsSetByHand_) boundsDirty_ = true;
        partialOk_ = false;
    }
    void TouchPartial(uint32_t vBegin, uint32_t vEnd, uint32_t iBegin, uint32_t iEnd);

    std::string name_;
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector4> tangents_;
    std::vector<Color32> colors_;
    std::vector<Vector2> uv_;
    std::vector<uint32_t> indices_;
    std::vector<SubMesh> subMeshes_{SubMesh{}};
    mutable Bounds bounds_;
    mutable bool boundsDirty_ = false;
    bool boundsSetByHand_ = false;
    bool dynamic_ = false;
    uint64_t resourceId_ = 0;
    uint32_t version_ = 1;
    // The chain of partial rewrites since the last upload (see ChangedSince).
    mutable bool partialOk_ = false;
    mutable uint32_t partialFrom_ = 0;
    mutable uint32_t changedVBegin_ = 0, changedVEnd_ = 0, changedIBegin_ = 0, changedIEnd_ = 0;
};

}  // namespace eng
