/*
 * Turns a collider's description and its object's scale into a Bullet shape, along with the
 * offset, volume and ray-test planes other code needs. Build clears the binding, hands over to one
 * builder per kind, and on success adds the offset, back pointer and scale. Bullet's mesh and
 * terrain shapes read vertex, index and height arrays in place, so the binding owns those arrays
 * and must keep them unchanged for as long as the shape exists.
 */
#include "engine/physics/detail/ShapeBuilder.h"

#include <BulletCollision/CollisionShapes/btConvexPolyhedron.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/TerrainData.h"
#include "engine/physics/TriangleMesh.h"
#include "engine/physics/detail/WorldImpl.h"

namespace eng {
namespace {

constexpr float kMinExtent = 1e-4f;
constexpr float kDefaultMargin = 0.04f;
constexpr float kPi = 3.14159265358979f;

Vector3 Abs(const Vector3& v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
// Also turns away NaN and infinity, so the builders can divide and multiply without further
// checks.
bool Positive(float v) {
    return std::isfinite(v) && v > kMinExtent;
}

// The shape goes first because it holds raw pointers into the mesh data, edge info and arrays
// released after it.
void Reset(ColliderBinding& c) {
    c.shape.reset();
    c.inner.reset();
    c.meshData.reset();
    c.edgeInfo.reset();
    c.meshIndices.clear();
    c.meshVertices.clear();
    c.terrainHeights.clear();
    c.hullPlanes.clear();
    c.volume = 0.0f;
    c.shapeOffset = {};
    c.shapeRotation = Quaternion::identity();
}

bool BuildBox(ColliderBinding& c, const Vector3& s, std::string& problem) {
    const Vector3 half = Vector3::Scale(Abs(c.desc.size), s) * 0.5f;
    if (!Positive(half.x) || !Positive(half.y) || !Positive(half.z)) {
        problem = "box size must be finite and above zero";
        return false;
    }
    auto box = std::make_unique<btBoxShape>(ToBt(half));
    // The margin is 0.04 or a fifth of the thinnest half extent, whichever is less: a half extent
    // of 0.05 gets 0.01. A thin box would otherwise be mostly margin.
    box->setMargin(std::min(kDefaultMargin, 0.2f * std::min({half.x, half.y, half.z})));
    c.shape = std::move(box);
    c.volume = 8.0f * half.x * half.y * half.z;
    return true;
}

bool BuildSphere(ColliderBinding& c, const Vector3& s, std::string& problem) {
    // A sphere cannot be stretched, so the largest axis scale applies to the whole of it.
    const float r = std::fabs(c.desc.radius) * std::max({s.x, s.y, s.z});
    if (!Positive(r)) {
        problem = "sphere radius must be finite and above zero";
        return false;
    }
    c.shape = std::make_unique<btSphereShape>(r);
    c.volume = 4.0f / 3.0f * kPi * r * r * r;
    return true;
}

bool BuildCapsule(ColliderBinding& c, const Vector3& s, std::string& problem) {
    const int axis = std::clamp(c.desc.direction, 0, 2);
    const float along = s[axis];
    // The remainder picks the two axes beside the capsule's own: for axis 1 these are 2 and 0.
    const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    const float r = std::fabs(c.desc.radius) * across;
    const float h = std::fabs(c.desc.height) * along;
    if (!Positive(r) || !std::isfinite(h)) {
        problem = "capsule radius and height must be finite and the radius above zero";
        return false;
    }
    // The described height includes both caps, while Bullet wants the part between them. Height 2
    // with radius 0.5 leaves 1; a height below the diameter leaves 0, which is a sphere.
    const float cylinder = std::max(0.0f, h - 2.0f * r);
    if (axis == 0)
        c.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
    else if (axis == 1)
        c.shape = std::make_unique<btCapsuleShape>(r, cylinder);
    else
        c.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
    c.volume = kPi * r * r * cylinder + 4.0f / 3.0f * kPi * r * r * r;
    return true;
}

// The hull's face planes, found on a copy: a hull that carries its own faces would change how Bullet
// makes its contacts.
void HullPlanes(const btConvexHullShape& hull, std::vector<btVector4>& planes) {
    btConvexHullShape copy(reinterpret_cast<const btScalar*>(hull.getPoints()), hull.getNumPoints());
    if (!copy.initializePolyhedralFeatures() || !copy.getConvexPolyhedron()) return;
    const auto& faces = copy.getConvexPolyhedron()->m_faces;
    for (int i = 0; i < faces.size(); ++i) {
        const btScalar* p = faces[i].m_plane;
        planes.emplace_back(p[0], p[1], p[2], p[3]);
    }
}

bool BuildMesh(ColliderBinding& c, const Vector3& s, bool convex, std::string& problem) {
    const TriangleMesh* mesh = c.desc.mesh.get();
    if (!mesh) {
        problem = "mesh collider has no mesh";
        return false;
    }
    const int dropped = mesh->CollectValidTriangles(c.meshIndices);
    // This is a warning rather than a failure: the build goes on and can return true with the text
    // still set.
    if (dropped > 0) problem = std::to_string(dropped) + " degenerate or broken triangles ignored";
    if (c.meshIndices.empty()) {
        problem = "mesh has no valid triangles";
        return false;
    }
    c.meshVertices.resize(mesh->vertices.size() * 3);
    Vector3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    for (size_t i = 0; i < mesh->vertices.size(); ++i) {
        const Vector3 v = Vector3::Scale(mesh->vertices[i], s);
        // A broken vertex is stored as zero instead of being removed, since removal would shift
        // the indices of those after it.
        const bool ok = Finite(v);
        c.meshVertices[3 * i] = ok ? v.x : 0.0f;
        c.meshVertices[3 * i + 1] = ok ? v.y : 0.0f;
        c.meshVertices[3 * i + 2] = ok ? v.z : 0.0f;
    }
    // Measures only vertices that valid triangles use, so stray or zeroed ones do not stretch the
    // bounds.
    for (int32_t index : c.meshIndices) {
        const btScalar* p = &c.meshVertices[3 * static_cast<size_t>(index)];
        lo = Vector3::Min(lo, {p[0], p[1], p[2]});
        hi = Vector3::Max(hi, {p[0], p[1], p[2]});
    }
    const Vector3 extent = hi - lo;
    // The volume of the bounding box, not of the mesh. The 0.01 floor keeps flat meshes above
    // zero: 10 by 0 by 10 counts as 1.
    c.volume = std::max(extent.x, 0.01f) * std::max(extent.y, 0.01f) * std::max(extent.z, 0.01f);
    if (convex) {
        auto hull = std::make_unique<btConvexHullShape>();
        for (int32_t index : c.meshIndices) {
            const btScalar* p = &c.meshVertices[3 * static_cast<size_t>(index)];
            // The false puts off recomputing the bounds for each point; recalcLocalAabb does it
            // once afterwards. Vertices shared by triangles are added repeatedly and thinned out
            // by optimizeConvexHull.
            hull->addPoint(btVector3(p[0], p[1], p[2]), false);
        }
        hull->recalcLocalAabb();
        hull->optimizeConvexHull();
        // A hull's margin grows it outwards; keep that under a centimetre.
        hull->setMargin(0.005f);
        HullPlanes(*hull, c.hullPlanes);
        c.shape = std::move(hull);
        // The hull has its own copy of the points, so these arrays are no longer needed.
        c.meshIndices.clear();
        c.meshVertices.clear();
        return true;
    }
    const int triangles = static_cast<int>(c.meshIndices.size() / 3);
    // Refers to the two arrays without copying them; resizing either would leave the shape with
    // dangling pointers.
    c.meshData = std::make_unique<btTriangleIndexVertexArray>(
        triangles, c.meshIndices.data(), static_cast<int>(3 * sizeof(int32_t)),
        static_cast<int>(mesh->vertices.size()), c.meshVertices.data(),
        static_cast<int>(3 * sizeof(btScalar)));
    auto bvh = std::make_unique<btBvhTriangleMeshShape>(c.meshData.get(), true, true);
    // Smooths contacts over the inner edges so wheels and chassis do not catch on them.
    c.edgeInfo = std::make_unique<btTriangleInfoMap>();
    btGenerateInternalEdgeInfo(bvh.get(), c.edgeInfo.get());
    c.shape = std::move(bvh);
    return true;
}

bool BuildTerrain(ColliderBinding& c, const Vector3& s, std::string& problem) {
    const TerrainData* data = c.desc.terrain.get();
    // At least two samples per side are needed, as the cell count below is one less and is divided
    // by.
    if (!data || !data->valid() || data->heightmapResolution < 2) {
        problem = "terrain data is missing or its grids do not match its resolution";
        return false;
    }
    const Vector3 size = Vector3::Scale(Abs(data->size), s);
    // A height of zero is allowed and makes flat ground; only the two horizontal sizes must be
    // above zero.
    if (!Positive(size.x) || !Positive(size.z) || !std::isfinite(size.y) || size.y < 0.0f) {
        problem = "terrain size must be finite and above zero";
        return false;
    }
    const int res = data->heightmapResolution;
    c.terrainHeights.resize(data->heights.size());
    for (size_t i = 0; i < data->heights.size(); ++i) {
        const float h = data->heights[i];
        // Samples are fractions of the terrain's height: 0.25 with a size.y of 40 becomes 10.
        // Broken samples become ground level.
        c.terrainHeights[i] = std::isfinite(h) ? std::clamp(h, 0.0f, 1.0f) * size.y : 0.0f;
    }
    // Keeps the field's bounds from having no thickness when the terrain is flat.
    const float top = std::max(size.y, 1e-3f);
    auto field = std::make_unique<btHeightfieldTerrainShape>(res, res, c.terrainHeights.data(), btScalar(0),
                                                             top, 1, false);
    const float cells = static_cast<float>(res - 1);
    // Bullet spaces the samples one unit apart, so 513 samples over 1000 units need a scale of
    // 1000 / 512 = 1.953125.
    field->setLocalScaling(btVector3(size.x / cells, 1.0f, size.z / cells));
    field->buildAccelerator();
    c.edgeInfo = std::make_unique<btTriangleInfoMap>();
    btGenerateInternalEdgeInfo(field.get(), c.edgeInfo.get());
    c.shape = std::move(field);
    // Bullet centres the field on its bounds; our origin is the corner.
    c.shapeOffset = {size.x * 0.5f, top * 0.5f, size.z * 0.5f};
    c.volume = size.x * size.z * std::max(size.y, 0.01f);
    return true;
}

}  // namespace

// On false the binding is left empty, and problem says why unless the kind is None. On true
// problem may still carry a warning about ignored triangles.
bool ShapeBuilder::Build(ColliderBinding& c, const Vector3& lossyScale, bool movable, std::string& problem) {
    Reset(c);
    problem.clear();
    const Vector3 s = Abs(lossyScale);
    if (!Finite(s)) {
        problem = "object scale is not finite";
        return false;
    }
    bool ok = false;
    switch (c.desc.kind) {
        case ShapeDesc::Kind::None:
            return false;
        case ShapeDesc::Kind::Box:
            ok = BuildBox(c, s, problem);
            break;
        case ShapeDesc::Kind::Sphere:
            ok = BuildSphere(c, s, problem);
            break;
        case ShapeDesc::Kind::Capsule:
            ok = BuildCapsule(c, s, problem);
            break;
        case ShapeDesc::Kind::Mesh:
            // A mesh that can move is built as its convex hull, because Bullet's triangle mesh
            // shape is meant for objects that stay put.
            ok = BuildMesh(c, s, movable, problem);
            break;
        case ShapeDesc::Kind::ConvexMesh:
            ok = BuildMesh(c, s, true, problem);
            break;
        case ShapeDesc::Kind::Terrain:
            ok = BuildTerrain(c, s, problem);
            break;
    }
    if (!ok) {
        Reset(c);
        return false;
    }
    // Uses the signed scale, unlike the sizes, so mirroring moves the centre across: 1 scaled by
    // -2 gives -2. Terrain has already set its own offset.
    if (c.desc.kind != ShapeDesc::Kind::Terrain) c.shapeOffset = Vector3::Scale(c.desc.center, lossyScale);
    // Ray tests get from the shape back to this binding through the pointer, so the binding must
    // stay at the same address while the shape is in use.
    c.shape->setUserPointer(&c);
    c.scale = lossyScale;
    return true;
}

Vector3 ShapeBuilder::LocalInertia(const ColliderBinding& c, float mass) {
    const btCollisionShape* shape = c.shape.get();
    if (!shape) return {};
    if (shape->isConvex()) {
        btVector3 inertia(0, 0, 0);
        shape->calculateLocalInertia(mass, inertia);
        return ToEng(inertia);
    }
    // Concave shapes (only on kinematic bodies) count as their bounding box.
    btVector3 lo, hi;
    btTransform identity;
    identity.setIdentity();
    shape->getAabb(identity, lo, hi);
    const Vector3 e = ToEng(hi - lo);
    // The solid box formula: extents (2, 1, 4) and mass 12 give (17, 20, 5).
    return Vector3{e.y * e.y + e.z * e.z, e.x * e.x + e.z * e.z, e.x * e.x + e.y * e.y} * (mass / 12.0f);
}

}  // namespace eng
