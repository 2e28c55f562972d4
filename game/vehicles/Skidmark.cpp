/*
 * Builds skid trails as a strip of quads in one mesh with room for a fixed number of sections.
 * AddSkidMark writes a section into the ring and has UpdateSkidmarksMesh turn it into a quad in
 * the CPU arrays, noting the range of slots touched. LateUpdate then sends that range to the mesh
 * in one go. A caller keeps a trail going by passing the returned index back with its next call.
 */
#include "game/vehicles/Skidmark.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/core/GameObject.h"
#include "engine/render/Bounds.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace game {

using eng::Vector3;

namespace {
// Each slot owns four vertices and six indices at fixed places: slot 10 has vertices 40 to 43 and
// indices 60 to 65. The arrays never grow, and a slot can be rewritten alone.
constexpr int kVertices = Skidmark::MAX_MARKS * 4;
constexpr int kIndices = Skidmark::MAX_MARKS * 6;
constexpr float kBoundsHalfSize = 5000.0f;

// The side of a trail: across the direction of travel, along the ground.
Vector3 Side(Vector3 from, Vector3 to, Vector3 normal) {
    const Vector3 side = Vector3::Cross(to - from, normal);
    // Two points nearly on top of each other, or travel along the normal, give no usable
    // direction; zero is returned rather than dividing by a tiny length.
    return side.magnitude() > 0.00001f ? side.normalized() : Vector3::zero();
}
}  // namespace

void Skidmark::Awake() {
    // AddSkidMark also creates the arrays on demand, so marks laid before this call are kept.
    if (skidmarks.size() != static_cast<size_t>(MAX_MARKS)) CreateArrays();
    auto* filter = GetComponent<eng::MeshFilter>();
    if (!filter) filter = gameObject().AddComponent<eng::MeshFilter>();
    filter_ = filter;
    if (!marksMesh_) {
        marksMesh_ = std::make_shared<eng::Mesh>("Skidmarks");
        marksMesh_->MarkDynamic();
    }
    filter->SetSharedMesh(marksMesh_);
}

void Skidmark::Start() {
    auto* renderer = GetComponent<eng::MeshRenderer>();
    if (!renderer) renderer = gameObject().AddComponent<eng::MeshRenderer>();
    if (skidmarksMaterial) renderer->SetSharedMaterial(skidmarksMaterial);
    renderer->castShadows = false;
    renderer->receiveShadows = false;
}

void Skidmark::CreateArrays() {
    skidmarks.assign(MAX_MARKS, MarkSection{});
    vertices.assign(kVertices, Vector3::zero());
    normals.assign(kVertices, Vector3::zero());
    tangents.assign(kVertices, eng::Vector4{});
    colors.assign(kVertices, eng::Color32{0, 0, 0, 0});
    uvs.assign(kVertices, eng::Vector2{});
    // Indices of all zeros make triangles with no area, so slots not yet used draw nothing.
    triangles.assign(kIndices, 0);
}

int Skidmark::AddSkidMark(Vector3 pos, Vector3 normal, float intensity, int lastIndex) {
    if (skidmarks.size() != static_cast<size_t>(MAX_MARKS)) CreateArrays();
    if (!(intensity >= 0.0f)) return -1;  // negative (or not a number): nothing to lay
    intensity = std::min(intensity, 1.0f);
    // An index the ring does not hold cannot be continued.
    if (lastIndex < 0 || lastIndex >= MAX_MARKS) lastIndex = -1;
    if (lastIndex != -1) {
        // Squared distances are compared to spare a square root: below 1 the trail's end is kept
        // as it is, above 100 a new trail begins.
        const float gap = (pos - skidmarks[static_cast<size_t>(lastIndex)].Pos).sqrMagnitude();
        if (gap < MIN_SQR_DISTANCE) return lastIndex;
        if (gap > MAX_TRAIL_GAP * MAX_TRAIL_GAP) lastIndex = -1;
    }

    MarkSection& cur = skidmarks[static_cast<size_t>(markIndex)];
    cur.Pos = pos + normal * GROUND_OFFSET;
    cur.Normal = normal;
    // The clamp above keeps this within a byte: 0.5 gives 127 and 1 gives 255.
    cur.Intensity = static_cast<uint8_t>(intensity * 255.0f);
    cur.LastIndex = lastIndex;
    if (lastIndex != -1) {
        MarkSection& last = skidmarks[static_cast<size_t>(lastIndex)];
        const Vector3 side = Side(last.Pos, cur.Pos, normal);
        const Vector3 half = side * (MARK_WIDTH * 0.5f);
        cur.Tangent = eng::Vector4(side, 1.0f);
        cur.Posl = cur.Pos + half;
        cur.Posr = cur.Pos - half;
        if (last.LastIndex == -1) {
            // A trail's start takes its edges from the second section: the first quad is flat.
            last.Tangent = cur.Tangent;
            last.Posl = cur.Pos + half;
            last.Posr = cur.Pos - half;
        }
    }
    const int slot = markIndex;
    UpdateSkidmarksMesh(slot);
    // Advanced only after the quad is built. Slot 1023 is followed by slot 0, which then
    // overwrites the oldest section.
    markIndex = (markIndex + 1) % MAX_MARKS;
    return slot;
}

// Copies the previous section's edges and this section's edges into the quad owned by this slot.
// Neighbouring quads share no vertices, so rewriting one leaves the others' data untouched.
void Skidmark::UpdateSkidmarksMesh(int slot) {
    const MarkSection& cur = skidmarks[static_cast<size_t>(slot)];
    if (cur.LastIndex == -1) return;  // a trail's start draws nothing yet
    const MarkSection& last = skidmarks[static_cast<size_t>(cur.LastIndex)];
    const size_t v = static_cast<size_t>(slot) * 4;
    vertices[v] = last.Posl;
    vertices[v + 1] = last.Posr;
    vertices[v + 2] = cur.Posl;
    vertices[v + 3] = cur.Posr;
    normals[v] = normals[v + 1] = last.Normal;
    normals[v + 2] = normals[v + 3] = cur.Normal;
    tangents[v] = tangents[v + 1] = last.Tangent;
    tangents[v + 2] = tangents[v + 3] = cur.Tangent;
    // Intensity travels in the alpha channel, and each end of the quad carries its own section's
    // value.
    colors[v] = colors[v + 1] = eng::Color32{0, 0, 0, last.Intensity};
    colors[v + 2] = colors[v + 3] = eng::Color32{0, 0, 0, cur.Intensity};
    uvs[v] = {0.0f, 0.0f};
    uvs[v + 1] = {1.0f, 0.0f};
    uvs[v + 2] = {0.0f, 1.0f};
    uvs[v + 3] = {1.0f, 1.0f};
    const size_t t = static_cast<size_t>(slot) * 6;
    const int b = slot * 4;
    // The two triangles share the diagonal between corners 1 and 2 and wind the same way. Slot 3
    // starts at vertex 12 and gives 12, 14, 13 and 14, 15, 13.
    triangles[t] = b;
    triangles[t + 1] = b + 2;
    triangles[t + 2] = b + 1;
    triangles[t + 3] = b + 2;
    triangles[t + 4] = b + 3;
    triangles[t + 5] = b + 1;
    // One range covers every slot touched. If slots 1023 and 0 are both written before an upload,
    // it spans the whole ring: more data is sent, but nothing is missed.
    changedFirst_ = changedFirst_ < 0 ? slot : std::min(changedFirst_, slot);
    changedLast_ = std::max(changedLast_, slot);
    updated = true;
}

void Skidmark::LateUpdate() {
    if (!updated) return;
    updated = false;
    Upload();
    if (!haveSetBounds) {
        // The constant is half the size, so it is doubled here. A fixed box around the origin
        // saves recomputing bounds as trails grow.
        marksMesh_->SetBounds(eng::Bounds(Vector3::zero(), Vector3::one() * (kBoundsHalfSize * 2.0f)));
        haveSetBounds = true;
    }
    if (filter_) filter_->SetSharedMesh(marksMesh_);
}

void Skidmark::Upload() {
    if (!marksMesh_) return;
    // The first upload has to send whole arrays, since a partial update needs a mesh that already
    // has its full size.
    if (!meshFilled_ || changedFirst_ < 0) {
        marksMesh_->SetVertices(vertices);
        marksMesh_->SetNormals(normals);
        marksMesh_->SetTangents(tangents);
        marksMesh_->SetColors(colors);
        marksMesh_->SetUVs(uvs);
        marksMesh_->SetTriangles(triangles);
        meshFilled_ = true;
    } else {
        // Only the quads written since the last frame.
        const size_t first = static_cast<size_t>(changedFirst_) * 4;
        // Slots 5 to 7 give first vertex 20 and 12 vertices, then first index 30 and 12 / 4 * 6 =
        // 18 indices.
        const size_t count = static_cast<size_t>(changedLast_ - changedFirst_ + 1) * 4;
        eng::Mesh::VertexSpans spans;
        spans.vertices = std::span<const Vector3>(vertices).subspan(first, count);
        spans.normals = std::span<const Vector3>(normals).subspan(first, count);
        spans.tangents = std::span<const eng::Vector4>(tangents).subspan(first, count);
        spans.colors = std::span<const eng::Color32>(colors).subspan(first, count);
        spans.uv = std::span<const eng::Vector2>(uvs).subspan(first, count);
        marksMesh_->UpdateVertices(static_cast<int>(first), spans);
        const size_t firstIndex = static_cast<size_t>(changedFirst_) * 6;
        marksMesh_->UpdateTriangles(static_cast<int>(firstIndex),
                                    std::span<const int>(triangles).subspan(firstIndex, count / 4 * 6));
    }
    changedFirst_ = changedLast_ = -1;
}

void Skidmark::ClearSkidmarks() {
    if (marksMesh_) marksMesh_->Clear();
    // The cleared mesh no longer has full-sized arrays, so the next upload must fill it again
    // rather than rewrite a part.
    meshFilled_ = false;
    changedFirst_ = changedLast_ = -1;
    CreateArrays();
    markIndex = 0;
    updated = false;
}

}  // namespace game
