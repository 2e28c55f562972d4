/*
 * Builds boxes, cylinders, spheres, capsules, planes and extrusions as meshes, and can merge
 * meshes or give them flat shading. Each shape fills a Builder, whose Finish copies the lists into
 * a Mesh and optionally runs Flatten on it. Combine and Flatten gather their results in local
 * lists before writing them through the Mesh setters. Triangles run clockwise seen from the front,
 * as Mesh::RecalculateNormals expects, and vertices are set before triangles because SetTriangles
 * drops indices past the vertex count.
 */
#include "engine/render/MeshFactory.h"

#include <cmath>
#include <functional>
#include <unordered_map>

#include "engine/math/Mathf.h"

namespace eng {
namespace {

// Vertex and index lists built up shape by shape, then moved into a Mesh.
struct Builder {
    // v, n and uv run in parallel: Add appends to all three, so an index in tris means the same
    // vertex in each.
    std::vector<Vector3> v;
    std::vector<Vector3> n;
    std::vector<Vector2> uv;
    std::vector<int> tris;

    int Add(Vector3 p, Vector3 normal, Vector2 t) {
        v.push_back(p);
        n.push_back(normal);
        uv.push_back(t);
        return static_cast<int>(v.size()) - 1;
    }
    // Corners in clockwise order as seen from the front.
    void Quad(int a, int b, int c, int d) { tris.insert(tris.end(), {a, b, c, a, c, d}); }
    void Tri(int a, int b, int c) { tris.insert(tris.end(), {a, b, c}); }

    std::shared_ptr<Mesh> Finish(const char* name, bool flat) {
        auto mesh = std::make_shared<Mesh>(name);
        mesh->SetVertices(v);
        mesh->SetNormals(n);
        mesh->SetUVs(uv);
        mesh->SetTriangles(tris);
        // Flatten replaces the normals set above with one per face, so the smooth ones matter only
        // when flat is false.
        if (flat) MeshFactory::Flatten(*mesh);
        return mesh;
    }
};

// Angle 0 lies on +x and growing angles turn towards +z; the winding of the shapes below depends
// on this direction.
Vector3 OnCircle(float angleRad, float radius, float y) {
    return {std::cos(angleRad) * radius, y, std::sin(angleRad) * radius};
}

}  // namespace

std::shared_ptr<Mesh> MeshFactory::Box(Vector3 size) {
    Builder b;
    const Vector3 h = size * 0.5f;
    const Vector3 normals[6] = {Vector3::right(), Vector3::left(), Vector3::up(),
                                Vector3::down(), Vector3::forward(), Vector3::back()};
    for (const Vector3& nrm : normals) {
        // Choose an up for the face, then right = n x up so the corners run clockwise from the front.
        const Vector3 up = std::fabs(nrm.y) > 0.5f ? Vector3::forward() : Vector3::up();
        const Vector3 right = Vector3::Cross(nrm, up);
        // nrm, right and up are unit axes, so their signed sum is a corner of a cube from -1 to 1,
        // which Scale stretches to the half size. On the +x face of a (2, 4, 6) box, right is +z
        // and up is +y, so corner(-1, -1) is (1, -1, -1) scaled by (1, 2, 3), giving (1, -2, -3).
        auto corner = [&](float sr, float su) {
            return Vector3::Scale(nrm + right * sr + up * su, h);
        };
        // Each face adds four corners of its own, 24 for the box, because a corner shared by three
        // faces could hold only one normal.
        const int a = b.Add(corner(-1, -1), nrm, {0, 0});
        const int c = b.Add(corner(-1, 1), nrm, {0, 1});
        const int d = b.Add(corner(1, 1), nrm, {1, 1});
        const int e = b.Add(corner(1, -1), nrm, {1, 0});
        b.Quad(a, c, d, e);
    }
    return b.Finish("Box", false);
}

std::shared_ptr<Mesh> MeshFactory::Cylinder(float radius, float height, int segments, bool capped, bool flat) {
    // Three sides are the fewest that enclose a volume.
    segments = std::max(segments, 3);
    Builder b;
    const float y0 = -height * 0.5f, y1 = height * 0.5f;
    const float step = 2.0f * Mathf::PI / static_cast<float>(segments);
    // Runs to segments inclusive: the last column sits on the first but has u = 1, so the last
    // quad does not squeeze the whole texture backwards. With 8 segments the side has 18 vertices.
    for (int i = 0; i <= segments; ++i) {
        const float a = step * static_cast<float>(i);
        const Vector3 nrm = OnCircle(a, 1.0f, 0.0f);
        const float u = static_cast<float>(i) / static_cast<float>(segments);
        b.Add(OnCircle(a, radius, y0), nrm, {u, 0});
        b.Add(OnCircle(a, radius, y1), nrm, {u, 1});
    }
    // Column i holds bottom vertex 2i and top vertex 2i + 1, so the first quad is 0, 1, 3, 2:
    // bottom, top, next top, next bottom.
    for (int i = 0; i < segments; ++i) b.Quad(2 * i, 2 * i + 1, 2 * i + 3, 2 * i + 2);
    if (capped) {
        // The caps get their own centres and rings, since their normals point up and down while
        // the side's point outwards.
        const int top = b.Add({0, y1, 0}, Vector3::up(), {0.5f, 0.5f});
        const int bottom = b.Add({0, y0, 0}, Vector3::down(), {0.5f, 0.5f});
        const int topRing = static_cast<int>(b.v.size());
        for (int i = 0; i <= segments; ++i) {
            const float a = step * static_cast<float>(i);
            const Vector2 t{0.5f + std::cos(a) * 0.5f, 0.5f + std::sin(a) * 0.5f};
            b.Add(OnCircle(a, radius, y1), Vector3::up(), t);
        }
        const int bottomRing = static_cast<int>(b.v.size());
        for (int i = 0; i <= segments; ++i) {
            const float a = step * static_cast<float>(i);
            const Vector2 t{0.5f + std::cos(a) * 0.5f, 0.5f + std::sin(a) * 0.5f};
            b.Add(OnCircle(a, radius, y0), Vector3::down(), t);
        }
        for (int i = 0; i < segments; ++i) {
            // The two caps go round their rings in opposite order because they are seen from
            // opposite sides.
            b.Tri(top, topRing + i + 1, topRing + i);
            b.Tri(bottom, bottomRing + i, bottomRing + i + 1);
        }
    }
    return b.Finish("Cylinder", flat);
}

namespace {
// A sphere-like grid of rings from the south pole to the north pole; ring heights may be shifted
// apart (capsules).
std::shared_ptr<Mesh> RingBody(const char* name, float radius, int segments, int rings, float halfGap, bool flat) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    Builder b;
    // With a gap the equator appears twice (bottom and top hemispheres); the band between is the tube.
    const bool gap = halfGap > 0.0f;
    // Latitude of each row. With 4 rings and a gap the rows are at -90, -45, 0, 0, 45 and 90
    // degrees. Only an even ring count has a row on the equator to double, which is why Capsule
    // passes twice its capRings.
    std::vector<float> lat;
    for (int j = 0; j <= rings; ++j) {
        const float t = static_cast<float>(j) / static_cast<float>(rings);
        lat.push_back(-Mathf::PI * 0.5f + Mathf::PI * t);
        if (gap && rings % 2 == 0 && j == rings / 2) lat.push_back(lat.back());
    }
    const int rows = static_cast<int>(lat.size());
    int equatorSeen = 0;
    for (int j = 0; j < rows; ++j) {
        const float phi = lat[static_cast<size_t>(j)];
        // The first equator row stays with the lower half and the second counts as upper, because
        // equatorSeen is raised after the comparison. The tolerance absorbs rounding in the
        // computed latitude.
        const bool upper = gap && (phi > 1e-6f || (std::fabs(phi) <= 1e-6f && equatorSeen++ > 0));
        const float shift = gap ? (upper ? halfGap : -halfGap) : 0.0f;
        for (int i = 0; i <= segments; ++i) {
            const float theta = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
            const Vector3 nrm{std::cos(phi) * std::cos(theta), std::sin(phi), std::cos(phi) * std::sin(theta)};
            // The shift moves the position but not the normal, so both equator rows keep
            // horizontal normals and the band between them shades like a cylinder.
            b.Add(nrm * radius + Vector3(0, shift, 0), nrm,
                  {static_cast<float>(i) / static_cast<float>(segments),
                   static_cast<float>(j) / static_cast<float>(rows - 1)});
        }
    }
    // Each row has one vertex more than segments, because the seam column is repeated with u = 1.
    const int stride = segments + 1;
    for (int j = 0; j + 1 < rows; ++j) {
        for (int i = 0; i < segments; ++i) {
            const int bl = j * stride + i, tl = (j + 1) * stride + i;
            // All vertices of a pole row lie at one point, so one half of each quad there would
            // have no area; only the other half is emitted.
            if (j == 0)
                b.Tri(bl, tl, tl + 1);  // south cap: the lower corners meet at the pole
            else if (j + 2 == rows)
                b.Tri(bl, tl, bl + 1);  // north cap
            else
                b.Quad(bl, tl, tl + 1, bl + 1);
        }
    }
    return b.Finish(name, flat);
}
}  // namespace

std::shared_ptr<Mesh> MeshFactory::Sphere(float radius, int segments, int rings, bool flat) {
    return RingBody("Sphere", radius, segments, rings, 0.0f, flat);
}

std::shared_ptr<Mesh> MeshFactory::Capsule(float radius, float height, int segments, int capRings, bool flat) {
    // height includes both caps: radius 0.5 and height 2 give halfGap 0.5, a tube 1 long. A height
    // of at most twice the radius leaves no gap, and the result is a sphere of that radius.
    const float halfGap = std::max(height * 0.5f - radius, 0.0f);
    return RingBody("Capsule", radius, segments, std::max(capRings, 1) * 2, halfGap > 0.0f ? halfGap : 0.0f, flat);
}

std::shared_ptr<Mesh> MeshFactory::Plane(float width, float depth, int xSegments, int zSegments) {
    xSegments = std::max(xSegments, 1);
    zSegments = std::max(zSegments, 1);
    Builder b;
    for (int z = 0; z <= zSegments; ++z) {
        for (int x = 0; x <= xSegments; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(xSegments);
            const float v = static_cast<float>(z) / static_cast<float>(zSegments);
            // The plane is centred on the origin, and its uvs run from 0 to 1 across the whole of
            // it, not across each cell.
            b.Add({(u - 0.5f) * width, 0.0f, (v - 0.5f) * depth}, Vector3::up(), {u, v});
        }
    }
    const int stride = xSegments + 1;
    for (int z = 0; z < zSegments; ++z)
        for (int x = 0; x < xSegments; ++x) {
            const int bl = z * stride + x;
            // bl + stride is the same column one row further along z. With 2 x-segments stride is
            // 3, so the first cell is 0, 3, 4, 1.
            b.Quad(bl, bl + stride, bl + stride + 1, bl + 1);
        }
    return b.Finish("Plane", false);
}

std::shared_ptr<Mesh> MeshFactory::Extrude(std::span<const Vector2> profile, std::span<const Vector3> path,
                                           bool closedProfile, bool closedPath, float uvPerMetre) {
    Builder b;
    const int np = static_cast<int>(profile.size());
    const int nk = static_cast<int>(path.size());
    // Too few points yield an empty mesh, not a null pointer.
    if (np < 2 || nk < 2) return b.Finish("Extrusion", false);
    // A closed loop repeats its first point as extra vertices at the end, so the uv can reach its
    // final value there instead of running back to 0.
    const int profileSpan = closedProfile ? np + 1 : np;
    const int pathSpan = closedPath ? nk + 1 : nk;
    if (uvPerMetre <= 0.0f) uvPerMetre = 1.0f;

    // Profile arc length for uv.x.
    std::vector<float> pu(static_cast<size_t>(profileSpan), 0.0f);
    // Running length up to each point; the modulo leads a closed profile back to point 0. A closed
    // unit square gives 0, 1, 2, 3, 4.
    for (int i = 1; i < profileSpan; ++i)
        pu[static_cast<size_t>(i)] =
            pu[static_cast<size_t>(i - 1)] + Vector2::Distance(profile[static_cast<size_t>((i - 1) % np)],
                                                               profile[static_cast<size_t>(i % np)]);
    // Avoids dividing by zero when all profile points coincide.
    const float profileLength = pu.back() > 0.0f ? pu.back() : 1.0f;

    float travelled = 0.0f;
    for (int k = 0; k < pathSpan; ++k) {
        const int kk = k % nk;
        const Vector3 p = path[static_cast<size_t>(kk)];
        if (k > 0) travelled += Vector3::Distance(path[static_cast<size_t>((k - 1) % nk)], p);
        // Tangent from the neighbours (ends use the one segment they have).
        const int prev = closedPath ? (kk - 1 + nk) % nk : std::max(kk - 1, 0);
        const int next = closedPath ? (kk + 1) % nk : std::min(kk + 1, nk - 1);
        Vector3 forward = (path[static_cast<size_t>(next)] - path[static_cast<size_t>(prev)]).normalized();
        // Neighbours at the same place give no direction, so +z stands in.
        if (forward.sqrMagnitude() < 1e-8f) forward = Vector3::forward();
        Vector3 right = Vector3::Cross(Vector3::up(), forward).normalized();
        // On a vertical stretch world up and forward are parallel and their cross product
        // vanishes, so +x stands in to keep a usable frame.
        if (right.sqrMagnitude() < 1e-8f) right = Vector3::right();
        // The profile's x runs along right and its y along this up, which tilts with the slope of
        // the path but does not roll around it.
        const Vector3 up = Vector3::Cross(forward, right);
        for (int i = 0; i < profileSpan; ++i) {
            const Vector2 q = profile[static_cast<size_t>(i % np)];
            // The normal is a placeholder until RecalculateNormals below. uv.y is the distance
            // travelled divided by uvPerMetre: with 4, a point 10 units along gets 2.5, so larger
            // values stretch the texture.
            b.Add(p + right * q.x + up * q.y, up, {pu[static_cast<size_t>(i)] / profileLength, travelled / uvPerMetre});
        }
    }
    for (int k = 0; k + 1 < pathSpan; ++k)
        for (int i = 0; i + 1 < profileSpan; ++i) {
            // a + profileSpan is the same profile point one step along the path. With this order a
            // profile that runs from left to right faces up.
            const int a = k * profileSpan + i;
            b.Quad(a, a + profileSpan, a + profileSpan + 1, a + 1);
        }
    auto mesh = b.Finish("Extrusion", false);
    // Vertices repeated at a closed seam stay separate, so their normals are not averaged across
    // it.
    mesh->RecalculateNormals();
    return mesh;
}

std::shared_ptr<Mesh> MeshFactory::Combine(std::span<const Part> parts, int subMeshCount) {
    subMeshCount = std::max(subMeshCount, 1);
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<Color32> colors;
    std::vector<std::vector<int>> tris(static_cast<size_t>(subMeshCount));
    bool anyColors = false;
    // Colours are stored only if a part has them or a tint other than white. Once they are, each
    // vertex needs an entry to keep the arrays equally long, and white fills in where the source
    // has none.
    for (const Part& part : parts)
        anyColors = anyColors || (part.mesh && !part.mesh->colors().empty()) || part.color != Color32(255, 255, 255, 255);
    auto tint = [](Color32 a, Color32 b) {
        // Multiplies channel by channel with 255 counting as one: 128 by 128 is 16384 / 255 = 64,
        // and 255 leaves the other value as it is.
        return Color32(static_cast<uint8_t>(a.r * b.r / 255), static_cast<uint8_t>(a.g * b.g / 255),
                       static_cast<uint8_t>(a.b * b.b / 255), static_cast<uint8_t>(a.a * b.a / 255));
    };
    for (const Part& part : parts) {
        if (!part.mesh) continue;
        const Mesh& m = *part.mesh;
        // A part's indices count from its own first vertex; base moves them to where its vertices
        // start in the merged list.
        const int base = static_cast<int>(v.size());
        // The inverse transpose keeps normals perpendicular to their surface under uneven scale,
        // where the plain transform would tilt them. It needs an invertible transform, and the
        // normalisation below restores unit length.
        const Matrix4x4 normalMatrix = part.transform.inverse().transpose();
        for (int i = 0; i < m.vertexCount(); ++i) {
            v.push_back(part.transform.MultiplyPoint3x4(m.vertices()[static_cast<size_t>(i)]));
            n.push_back(i < static_cast<int>(m.normals().size())
                            ? normalMatrix.MultiplyVector(m.normals()[static_cast<size_t>(i)]).normalized()
                            : Vector3::up());
            uv.push_back(i < static_cast<int>(m.uv().size()) ? m.uv()[static_cast<size_t>(i)] : Vector2::zero());
            if (anyColors)
                colors.push_back(tint(i < static_cast<int>(m.colors().size()) ? m.colors()[static_cast<size_t>(i)]
                                                                             : Color32(255, 255, 255, 255),
                                      part.color));
        }
        // A mirroring transform turns the winding inside out: swap two corners to keep fronts out.
        const bool mirrored = part.transform.determinant() < 0.0f;
        // All sub-meshes of the part go into this one target; a number outside the range takes the
        // nearest valid one.
        const int target = Mathf::Clamp(part.subMesh, 0, subMeshCount - 1);
        const std::vector<uint32_t>& idx = m.indexData();
        for (size_t i = 0; i + 2 < idx.size(); i += 3) {
            const int a = base + static_cast<int>(idx[i]);
            const int bb = base + static_cast<int>(idx[i + 1]);
            const int c = base + static_cast<int>(idx[i + 2]);
            if (mirrored)
                tris[static_cast<size_t>(target)].insert(tris[static_cast<size_t>(target)].end(), {a, c, bb});
            else
                tris[static_cast<size_t>(target)].insert(tris[static_cast<size_t>(target)].end(), {a, bb, c});
        }
    }
    auto mesh = std::make_shared<Mesh>("Combined");
    mesh->SetVertices(v);
    mesh->SetNormals(n);
    mesh->SetUVs(uv);
    if (anyColors) mesh->SetColors(colors);
    mesh->SetSubMeshCount(subMeshCount);
    for (int s = 0; s < subMeshCount; ++s) mesh->SetTriangles(tris[static_cast<size_t>(s)], s);
    return mesh;
}

// Gives each corner the normal of its triangle, so vertices split where faces meet at an angle.
// The mesh is rewritten in place: sub-meshes keep their numbers, while tangents are dropped and
// must be computed again if needed.
void MeshFactory::Flatten(Mesh& mesh) {
    // These refer to the mesh's own arrays, so they must not be used for the old data once Clear
    // has run; the new lists are complete by then.
    const auto& v0 = mesh.vertices();
    const auto& uv0 = mesh.uv();
    const auto& c0 = mesh.colors();
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<Color32> colors;
    std::vector<std::vector<int>> tris(static_cast<size_t>(mesh.subMeshCount()));
    // Corners that end up identical (same place, face normal, uv and colour) are shared again, so a
    // flat quad keeps four vertices and a flat cap one fan: fewer vertices to shade.
    struct Key {
        Vector3 p, n;
        Vector2 t;
        Color32 c;
        bool operator==(const Key& o) const { return p == o.p && n == o.n && t == o.t && c == o.c; }
    };
    struct KeyHash {
        // The shifts keep equal components from cancelling in the xor. Colour is left out, so
        // corners that differ only in colour share a hash and are told apart by operator==.
        size_t operator()(const Key& k) const noexcept {
            auto h = [](float f) { return std::hash<float>{}(f); };
            size_t x = h(k.p.x) ^ (h(k.p.y) << 1) ^ (h(k.p.z) << 2);
            return x ^ (h(k.n.x) << 3) ^ (h(k.n.y) << 4) ^ (h(k.n.z) << 5) ^ (h(k.t.x) << 6) ^ (h(k.t.y) << 7);
        }
    };
    // Kept across all sub-meshes, so identical corners are shared between them too.
    std::unordered_map<Key, int, KeyHash> seen;
    const bool hasColors = !c0.empty();
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const Mesh::SubMesh& sm = mesh.subMesh(s);
        for (uint32_t i = sm.start; i + 2 < sm.start + sm.count; i += 3) {
            const uint32_t ids[3] = {mesh.indexData()[i], mesh.indexData()[i + 1], mesh.indexData()[i + 2]};
            const Vector3 face = Vector3::Cross(v0[ids[1]] - v0[ids[0]], v0[ids[2]] - v0[ids[0]]).normalized();
            // A proper face normal has squared length 1, so the threshold only has to separate it
            // from a vector near zero.
            if (face.sqrMagnitude() < 0.5f) continue;  // degenerate (pole slivers)
            for (uint32_t id : ids) {
                const Key key{v0[id], face, id < uv0.size() ? uv0[id] : Vector2::zero(),
                              hasColors && id < c0.size() ? c0[id] : Color32(255, 255, 255, 255)};
                // Offers the index the corner would get if it were new. If an equal corner exists,
                // nothing is inserted and it->second is that corner's index, so the vertex lists
                // grow only when fresh is true.
                auto [it, fresh] = seen.try_emplace(key, static_cast<int>(v.size()));
                if (fresh) {
                    v.push_back(key.p);
                    n.push_back(key.n);
                    uv.push_back(key.t);
                    if (hasColors) colors.push_back(key.c);
                }
                tris[static_cast<size_t>(s)].push_back(it->second);
            }
        }
    }
    // Read before Clear, which resets the mesh to a single sub-mesh.
    const int subMeshes = mesh.subMeshCount();
    mesh.Clear();
    mesh.SetVertices(v);
    mesh.SetNormals(n);
    mesh.SetUVs(uv);
    if (!colors.empty()) mesh.SetColors(colors);
    mesh.SetSubMeshCount(subMeshes);
    for (int s = 0; s < subMeshes; ++s) mesh.SetTriangles(tris[static_cast<size_t>(s)], s);
}

}  // namespace eng
