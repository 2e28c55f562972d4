/*
 * Holds the vertex arrays and one packed index list in which the sub-meshes' ranges follow each
 * other without gaps. The array setters go through Touch, which raises the version, marks
 * automatic bounds stale and ends the chain of partial rewrites. UpdateVertices and
 * UpdateTriangles go through TouchPartial, which widens the recorded ranges instead. An uploader
 * asks ChangedSince whether those ranges are enough and calls MarkUploaded once it has caught up.
 * Vertices must be set before triangles, because SetTriangles checks indices against the current
 * vertex count.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/GpuResource.h"

namespace eng {
namespace {
template <class T>
void CopyInto(std::vector<T>& dst, std::span<const T> src) {
    dst.resize(src.size());
    std::copy(src.begin(), src.end(), dst.begin());
}
}  // namespace

Mesh::Mesh(std::string name) : name_(std::move(name)), resourceId_(GpuResource::NextId()) {}

// Reads bounds() instead of bounds_, so stale bounds are computed before they are copied and the
// copy can start with a clean flag. The version and the partial-rewrite state start afresh under
// the new resource id.
Mesh::Mesh(const Mesh& other)
    : name_(other.name_),
      vertices_(other.vertices_),
      normals_(other.normals_),
      tangents_(other.tangents_),
      colors_(other.colors_),
      uv_(other.uv_),
      indices_(other.indices_),
      subMeshes_(other.subMeshes_),
      bounds_(other.bounds()),
      boundsSetByHand_(other.boundsSetByHand_),
      dynamic_(other.dynamic_),
      resourceId_(GpuResource::NextId()) {}

// Only reports the id; a backend frees its objects when it collects the released ids.
Mesh::~Mesh() { GpuResource::Released(resourceId_); }

void Mesh::SetVertices(std::span<const Vector3> v) {
    CopyInto(vertices_, v);
    Touch();
}
void Mesh::SetNormals(std::span<const Vector3> n) {
    CopyInto(normals_, n);
    Touch();
}
void Mesh::SetTangents(std::span<const Vector4> t) {
    CopyInto(tangents_, t);
    Touch();
}
void Mesh::SetColors(std::span<const Color32> c) {
    CopyInto(colors_, c);
    Touch();
}
void Mesh::SetUVs(std::span<const Vector2> uv) {
    CopyInto(uv_, uv);
    Touch();
}

void Mesh::SetSubMeshCount(int count) {
    count = std::max(count, 1);
    const int old = subMeshCount();
    if (count < old) {
        // Cuts the list right behind the last sub-mesh that stays, which works because the ranges
        // are packed in order.
        indices_.resize(subMeshes_[static_cast<size_t>(count - 1)].start +
                        subMeshes_[static_cast<size_t>(count - 1)].count);
    }
    // New sub-meshes start empty at the end of the list: with 12 indices present, each is {12, 0}.
    subMeshes_.resize(static_cast<size_t>(count), SubMesh{static_cast<uint32_t>(indices_.size()), 0});
    Touch();
}

void Mesh::SetTriangles(std::span<const int> triangles, int subMesh) {
    if (subMesh < 0) return;
    if (subMesh >= subMeshCount()) SetSubMeshCount(subMesh + 1);
    // An incomplete last triangle is ignored: 8 indices leave 6 usable.
    const size_t usable = triangles.size() - triangles.size() % 3;
    const int n = vertexCount();
    // Counting the valid indices first gives the final size of the range, so the list is resized
    // once and then written.
    size_t valid = 0;
    for (size_t i = 0; i < usable; i += 3) {
        const int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        if (a >= 0 && b >= 0 && c >= 0 && a < n && b < n && c < n) valid += 3;
    }
    if (valid != usable)
        Log::WarningOnce("mesh-indices:" + name_, "Mesh " + name_ + ": triangles past the vertex count dropped");

    // Make room for the new range in place (no allocation when the list keeps its size).
    SubMesh& target = subMeshes_[static_cast<size_t>(subMesh)];
    const size_t start = target.start, oldCount = target.count;
    if (valid > oldCount) {
        indices_.insert(indices_.begin() + static_cast<std::ptrdiff_t>(start + oldCount), valid - oldCount, 0u);
    } else if (valid < oldCount) {
        indices_.erase(indices_.begin() + static_cast<std::ptrdiff_t>(start + valid),
                       indices_.begin() + static_cast<std::ptrdiff_t>(start + oldCount));
    }
    size_t w = start;
    for (size_t i = 0; i < usable; i += 3) {
        const int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
        indices_[w++] = static_cast<uint32_t>(a);
        indices_[w++] = static_cast<uint32_t>(b);
        indices_[w++] = static_cast<uint32_t>(c);
    }
    // Signed, because the range may shrink. If sub-mesh 0 goes from 6 indices to 3, delta is -3
    // and a sub-mesh that started at 6 now starts at 3.
    const int64_t delta = static_cast<int64_t>(valid) - static_cast<int64_t>(oldCount);
    target.count = static_cast<uint32_t>(valid);
    for (size_t i = static_cast<size_t>(subMesh) + 1; i < subMeshes_.size(); ++i)
        subMeshes_[i].start = static_cast<uint32_t>(subMeshes_[i].start + delta);
    Touch();
}

std::vector<int> Mesh::GetTriangles(int subMesh) const {
    std::vector<int> out;
    if (subMesh < 0 || subMesh >= subMeshCount()) return out;
    const SubMesh& s = subMeshes_[static_cast<size_t>(subMesh)];
    out.assign(indices_.begin() + s.start, indices_.begin() + s.start + s.count);
    return out;
}

std::vector<int> Mesh::triangles() const { return std::vector<int>(indices_.begin(), indices_.end()); }

// Edits only mark the bounds stale, so a series of them costs one pass over the vertices at the
// next read. The cache is written from a const method, so threads sharing a mesh must synchronise.
const Bounds& Mesh::bounds() const {
    if (boundsDirty_) {
        boundsDirty_ = false;
        if (vertices_.empty()) {
            bounds_ = Bounds();
        } else {
            Vector3 lo = vertices_[0], hi = vertices_[0];
            for (const Vector3& v : vertices_) {
                lo = Vector3::Min(lo, v);
                hi = Vector3::Max(hi, v);
            }
            bounds_ = Bounds::FromMinMax(lo, hi);
        }
    }
    return bounds_;
}

// Later edits, Clear included, keep these bounds until RecalculateBounds switches back to
// automatic ones.
void Mesh::SetBounds(const Bounds& b) {
    bounds_ = b;
    boundsSetByHand_ = true;
    boundsDirty_ = false;
}

void Mesh::RecalculateBounds() {
    boundsSetByHand_ = false;
    boundsDirty_ = true;
    bounds();
}

void Mesh::RecalculateNormals() {
    normals_.assign(vertices_.size(), Vector3::zero());
    for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
        // The stored indices are not checked again here, so the vertex array must not have shrunk
        // since the triangles were set.
        const uint32_t a = indices_[i], b = indices_[i + 1], c = indices_[i + 2];
        // Clockwise front faces in a left-handed frame: (b - a) x (c - a) points out of the front.
        const Vector3 n = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        // The cross product is as long as twice the triangle's area, so large triangles weigh more
        // in a shared vertex's normal.
        normals_[a] += n;
        normals_[b] += n;
        normals_[c] += n;
    }
    for (Vector3& n : normals_) n = n.normalized();
    // Touch() would also mark the bounds stale, but normals do not affect them. The whole array
    // changed, so the partial ranges no longer suffice.
    ++version_;
    partialOk_ = false;
}

void Mesh::RecalculateTangents() {
    tangents_.assign(vertices_.size(), Vector4(1.0f, 0.0f, 0.0f, 1.0f));
    if (uv_.size() != vertices_.size() || normals_.size() != vertices_.size()) return;
    std::vector<Vector3> tan(vertices_.size()), bit(vertices_.size());
    for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
        const uint32_t a = indices_[i], b = indices_[i + 1], c = indices_[i + 2];
        const Vector3 e1 = vertices_[b] - vertices_[a], e2 = vertices_[c] - vertices_[a];
        const Vector2 d1 = uv_[b] - uv_[a], d2 = uv_[c] - uv_[a];
        // Twice the triangle's signed area in uv space. Near zero the uvs give no direction, and
        // the triangle is skipped to avoid dividing by it.
        const float det = d1.x * d2.y - d2.x * d1.y;
        if (std::fabs(det) < 1e-12f) continue;
        const float r = 1.0f / det;
        // Solves e1 = t * d1.x + s * d1.y and e2 = t * d2.x + s * d2.y for the directions in which
        // u and v grow. With d1 = (0, 1) and d2 = (1, 1), det is -1, t is e2 - e1 and s is e1.
        const Vector3 t = (e1 * d2.y - e2 * d1.y) * r;
        const Vector3 s = (e2 * d1.x - e1 * d2.x) * r;
        for (uint32_t k : {a, b, c}) {
            tan[k] += t;
            bit[k] += s;
        }
    }
    for (size_t i = 0; i < vertices_.size(); ++i) {
        const Vector3 n = normals_[i];
        // Removes the part along the normal, so the tangent lies in the surface even after
        // averaging over several triangles.
        const Vector3 t = (tan[i] - n * Vector3::Dot(n, tan[i])).normalized();
        // w records handedness: Cross(n, t) * w points the way v grows, and -1 marks mirrored uvs.
        const float w = Vector3::Dot(Vector3::Cross(n, t), bit[i]) < 0.0f ? -1.0f : 1.0f;
        tangents_[i] = Vector4(t, w);
    }
    ++version_;
    partialOk_ = false;
}

namespace {
template <class T>
bool CopyAt(std::vector<T>& dst, int start, std::span<const T> src) {
    // An empty span means this array is left alone. A span that does not fit writes nothing, not
    // even the part that would fit.
    if (src.empty()) return true;
    if (start < 0 || static_cast<size_t>(start) + src.size() > dst.size()) return false;
    std::copy(src.begin(), src.end(), dst.begin() + start);
    return true;
}
}  // namespace

void Mesh::UpdateVertices(int start, const VertexSpans& s) {
    bool ok = CopyAt(vertices_, start, s.vertices);
    // The call stands before && so that a failure in one array does not skip the copies into the
    // others.
    ok = CopyAt(normals_, start, s.normals) && ok;
    ok = CopyAt(tangents_, start, s.tangents) && ok;
    ok = CopyAt(colors_, start, s.colors) && ok;
    ok = CopyAt(uv_, start, s.uv) && ok;
    if (!ok) Log::WarningOnce("mesh-range:" + name_, "Mesh " + name_ + ": a partial rewrite past the arrays was dropped");
    // One vertex range serves all five arrays, so the longest span sets it: 4 positions and 2
    // colours from vertex 8 report [8, 12).
    const size_t n = std::max({s.vertices.size(), s.normals.size(), s.tangents.size(), s.colors.size(), s.uv.size()});
    if (n == 0 || start < 0) return;
    const auto b = static_cast<uint32_t>(start);
    TouchPartial(b, b + static_cast<uint32_t>(n), 0, 0);
}

void Mesh::UpdateTriangles(int start, std::span<const int> triangles, int subMesh) {
    if (triangles.empty()) return;
    if (subMesh < 0 || subMesh >= subMeshCount() || start < 0 ||
        static_cast<size_t>(start) + triangles.size() > subMeshes_[static_cast<size_t>(subMesh)].count) {
        Log::WarningOnce("mesh-range:" + name_, "Mesh " + name_ + ": a partial rewrite past the arrays was dropped");
        return;
    }
    // start counts from the sub-mesh's own first index: with a sub-mesh at 12, start 3 writes from
    // packed index 15.
    const uint32_t first = subMeshes_[static_cast<size_t>(subMesh)].start + static_cast<uint32_t>(start);
    const int n = vertexCount();
    bool bad = false;
    for (size_t i = 0; i < triangles.size(); ++i) {
        const int v = triangles[i];
        bad = bad || v < 0 || v >= n;
        indices_[first + i] = v >= 0 && v < n ? static_cast<uint32_t>(v) : 0u;
    }
    if (bad) Log::WarningOnce("mesh-indices:" + name_, "Mesh " + name_ + ": triangles past the vertex count dropped");
    TouchPartial(0, 0, first, first + static_cast<uint32_t>(triangles.size()));
}

void Mesh::TouchPartial(uint32_t vBegin, uint32_t vEnd, uint32_t iBegin, uint32_t iEnd) {
    // Equal ends mean an empty range. Two others merge into one that covers both, gap included:
    // [4, 8) and [20, 24) become [4, 24).
    auto grow = [](uint32_t& b, uint32_t& e, uint32_t nb, uint32_t ne) {
        if (nb == ne) return;
        if (b == e) {
            b = nb;
            e = ne;
        } else {
            b = std::min(b, nb);
            e = std::max(e, ne);
        }
    };
    if (!partialOk_) {
        // A new chain: whoever holds the version before this rewrite needs only its ranges.
        partialOk_ = true;
        // Taken before the increment below, so it names the last version without these changes.
        partialFrom_ = version_;
        changedVBegin_ = changedVEnd_ = changedIBegin_ = changedIEnd_ = 0;
    }
    grow(changedVBegin_, changedVEnd_, vBegin, vEnd);
    grow(changedIBegin_, changedIEnd_, iBegin, iEnd);
    ++version_;
    if (!boundsSetByHand_) boundsDirty_ = true;
}

Mesh::ChangedRange Mesh::ChangedSince(uint32_t since) const {
    ChangedRange r;
    r.fromVersion = partialFrom_;
    // With partialFrom_ 5 and version_ 8, a holder of version 5 to 8 can patch its copy; a holder
    // of 4 needs everything.
    r.valid = partialOk_ && since >= partialFrom_ && since <= version_;
    r.vertexBegin = changedVBegin_;
    r.vertexEnd = changedVEnd_;
    r.indexBegin = changedIBegin_;
    r.indexEnd = changedIEnd_;
    return r;
}

void Mesh::MarkUploaded() const {
    // Opens an empty chain at the current version, so the next partial rewrite records only what
    // came after this upload.
    partialOk_ = true;
    partialFrom_ = version_;
    changedVBegin_ = changedVEnd_ = changedIBegin_ = changedIEnd_ = 0;
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    tangents_.clear();
    colors_.clear();
    uv_.clear();
    indices_.clear();
    // One empty sub-mesh remains, as in a new mesh, so sub-mesh 0 stays a valid index.
    subMeshes_.assign(1, SubMesh{});
    Touch();
}

}  // namespace eng
