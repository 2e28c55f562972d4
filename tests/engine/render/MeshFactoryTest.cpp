/*
 * Checks the geometry of generated meshes and the bookkeeping of the mesh class itself. The
 * factory tests compare triangle counts and bounds worked out by hand, then pass most shapes to a
 * shared helper that tests the direction of every face that has an area. The mesh data tests build
 * tiny meshes directly and check how index lists, submeshes, bounds and normals react to being set
 * again.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFactory.h"

using namespace eng;

namespace {
// Every face's winding normal points away from the shape's centre line (closed convex shapes) and
// agrees with the vertex normals.
void ExpectOutwardFaces(const Mesh& m, const std::function<Vector3(Vector3)>& centreOf, const char* what) {
    const auto& v = m.vertices();
    const auto& idx = m.indexData();
    int bad = 0, disagree = 0;
    // Adding 2 to i, rather than subtracting from the unsigned size, keeps an empty index list
    // from wrapping around.
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        const Vector3 a = v[idx[i]], b = v[idx[i + 1]], c = v[idx[i + 2]];
        const Vector3 n = Vector3::Cross(b - a, c - a);
        // A triangle with no area has no direction to test, so it is skipped.
        if (n.sqrMagnitude() < 1e-12f) continue;
        const Vector3 mid = (a + b + c) / 3.0f;
        // centreOf gives a point inside the shape for this face; the normal must lean the same way
        // as the line from there to the face's middle.
        if (Vector3::Dot(n, mid - centreOf(mid)) <= 0.0f) ++bad;
        if (Vector3::Dot(n, m.normals()[idx[i]]) <= 0.0f) ++disagree;
    }
    EXPECT_EQ(bad, 0) << what << ": faces winding inwards";
    EXPECT_EQ(disagree, 0) << what << ": normals against the winding";
}
Vector3 Origin(Vector3) { return Vector3::zero(); }
// Keeps the height, so only the sideways direction counts: a face at (0.4, 1.2, 0) is measured
// from (0, 1.2, 0).
Vector3 YAxis(Vector3 p) { return {0, p.y, 0}; }
}  // namespace

TEST(MeshFactory, ClosedShapesHaveOutwardFacesAndTheExpectedSize) {
    auto box = MeshFactory::Box({2, 4, 6});
    EXPECT_EQ(box->triangleCount(), 12);
    EXPECT_EQ(box->bounds().size(), Vector3(2, 4, 6));
    ExpectOutwardFaces(*box, Origin, "box");

    auto cyl = MeshFactory::Cylinder(0.5f, 2.0f, 12);
    // 12 side quads of two triangles each, plus 12 triangles for each of the two caps: 48.
    EXPECT_EQ(cyl->triangleCount(), 12 * 2 + 12 * 2);
    EXPECT_NEAR(cyl->bounds().size().y, 2.0f, 1e-5f);
    ExpectOutwardFaces(*cyl, Origin, "cylinder");

    auto sphere = MeshFactory::Sphere(1.0f, 16, 8);
    EXPECT_NEAR(sphere->bounds().extents.y, 1.0f, 1e-5f);
    ExpectOutwardFaces(*sphere, Origin, "sphere");
    ExpectOutwardFaces(*MeshFactory::Sphere(1.0f, 10, 6, true), Origin, "flat sphere");

    auto capsule = MeshFactory::Capsule(0.5f, 3.0f, 12, 3);
    // The height passed in includes the round ends; it is not added to the two radii.
    EXPECT_NEAR(capsule->bounds().size().y, 3.0f, 1e-4f);
    EXPECT_NEAR(capsule->bounds().size().x, 1.0f, 1e-4f);
    ExpectOutwardFaces(*capsule, YAxis, "capsule");
}

TEST(MeshFactory, PlaneFacesUpWithUvOverTheWholePlane) {
    auto plane = MeshFactory::Plane(10, 20, 4, 2);
    EXPECT_EQ(plane->triangleCount(), 4 * 2 * 2);
    EXPECT_EQ(plane->bounds().size(), Vector3(10, 0, 20));
    // The reference point lies below the plane, so only faces turned upwards pass.
    ExpectOutwardFaces(*plane, [](Vector3 p) { return Vector3(p.x, -1, p.z); }, "plane");
    EXPECT_EQ(plane->uv().front(), Vector2(0, 0));
    EXPECT_EQ(plane->uv().back(), Vector2(1, 1));
}

TEST(MeshFactory, ExtrusionSweepsTheProfileAlongThePath) {
    // A square tube (clockwise profile seen along the path) along a bent path.
    const Vector2 profile[] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    const Vector3 path[] = {{0, 0, 0}, {0, 0, 10}, {0, 0, 20}};
    auto tube = MeshFactory::Extrude(profile, path, true, false, 5.0f);
    // Four sides of the closed profile times two path segments times two triangles: 16.
    EXPECT_EQ(tube->triangleCount(), 4 * 2 * 2);
    EXPECT_EQ(tube->bounds().size(), Vector3(2, 2, 20));
    ExpectOutwardFaces(*tube, [](Vector3 p) { return Vector3(0, 0, p.z); }, "tube");
    EXPECT_FLOAT_EQ(tube->uv().back().y, 4.0f) << "20 m at 5 m per uv unit";
    // A closed loop joins its ends: one more ring of quads.
    const Vector3 loop[] = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
    const Vector2 road[] = {{-2, 0}, {2, 0}};
    // The open two-point profile has one edge. The closed loop has four segments, so 8 triangles;
    // left open it would have 6.
    EXPECT_EQ(MeshFactory::Extrude(road, loop, false, true)->triangleCount(), 4 * 2);
}

TEST(MeshFactory, CombineKeepsSubMeshesAndFlipsMirroredParts) {
    auto box = MeshFactory::Box();
    const MeshFactory::Part parts[] = {
        {box.get(), Matrix4x4::Translate({5, 0, 0}), 0},
        {box.get(), Matrix4x4::Scale({-1, 1, 1}), 1},
    };
    // Mirroring by -1 turns the winding inside out, so Combine must swap it back or the second box
    // would face inwards. The test below picks each face's centre by x: the boxes span 4.5 to 5.5
    // and -0.5 to 0.5, so 2 separates them.
    auto m = MeshFactory::Combine(parts, 2);
    EXPECT_EQ(m->subMeshCount(), 2);
    EXPECT_EQ(m->subMesh(0).count, 36u);
    EXPECT_EQ(m->subMesh(1).count, 36u);
    EXPECT_EQ(m->bounds().max().x, 5.5f);
    ExpectOutwardFaces(*m, [](Vector3 p) { return Vector3(p.x > 2 ? 5.0f : 0.0f, 0, 0); }, "combined");
}

TEST(MeshData, TrianglesPastTheVerticesAreDroppedWithOneLogLine) {
    LogCapture log;
    Mesh m("Broken");
    const Vector3 v[] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    m.SetVertices(v);
    // With three vertices only the first triangle is usable: the second names vertex 7 and the
    // last two indices form no whole triangle. Setting the same list again must not log a second
    // time.
    const int tris[] = {0, 1, 2, 0, 1, 7, 2, 1};
    m.SetTriangles(tris);
    EXPECT_EQ(m.triangleCount(), 1);
    m.SetTriangles(tris);
    EXPECT_EQ(log.countOf(LogLevel::Warning), 1);
}

TEST(MeshData, SubMeshesCanBeRewrittenInAnyOrder) {
    Mesh m;
    std::vector<Vector3> v(6);
    m.SetVertices(v);
    const int a[] = {0, 1, 2};
    const int b[] = {3, 4, 5, 0, 1, 2};
    // Submesh 1 is written before submesh 0 exists, so filling, and later emptying, submesh 0 has
    // to shift its start without touching its indices.
    m.SetTriangles(a, 1);
    m.SetTriangles(b, 0);
    EXPECT_EQ(m.GetTriangles(0), std::vector<int>(std::begin(b), std::end(b)));
    EXPECT_EQ(m.GetTriangles(1), std::vector<int>(std::begin(a), std::end(a)));
    m.SetTriangles({}, 0);
    EXPECT_EQ(m.GetTriangles(1), std::vector<int>(std::begin(a), std::end(a)));
    EXPECT_EQ(m.subMesh(1).start, 0u);
}

TEST(MeshData, BoundsFollowTheVerticesUnlessSetByHand) {
    Mesh m;
    const Vector3 v[] = {{-1, 0, 0}, {3, 2, 1}};
    m.SetVertices(v);
    EXPECT_EQ(m.bounds().min(), Vector3(-1, 0, 0));
    // Bounds takes a full size, hence extents of 5000. A box set by hand survives new vertices
    // until RecalculateBounds is called; the single vertex then gives a box of size zero.
    m.SetBounds(Bounds(Vector3::zero(), Vector3(10000, 10000, 10000)));
    const Vector3 w[] = {{0, 0, 0}};
    m.SetVertices(w);
    EXPECT_EQ(m.bounds().extents.x, 5000.0f);
    m.RecalculateBounds();
    EXPECT_EQ(m.bounds().extents.x, 0.0f);
}

TEST(MeshData, RecalculateNormalsFollowsTheWinding) {
    Mesh m;
    // The edges run along +z and then +x, and z cross x is +y, so this order faces up.
    const Vector3 v[] = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    m.SetVertices(v);
    const int t[] = {0, 1, 2};
    m.SetTriangles(t);
    m.RecalculateNormals();
    EXPECT_TRUE(Vector3::Approximately(m.normals()[0], Vector3::up()));
}
