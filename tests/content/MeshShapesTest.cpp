/*
 * Tests the generated meshes by geometry instead of by stored copies. Two helpers carry most of
 * it: SignedVolume shows whether a closed shape is turned inside out and has the right size, and
 * NormalsMatchWinding shows whether lighting and culling would agree on each face. Both walk all
 * submeshes, three indices to a triangle, so they serve for any mesh the builders return. The last
 * test covers the fingerprint that tells meshes apart.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/geometry/MeshShapes.h"
#include "engine/core/Random.h"

namespace {

using content::MeshData;
using content::MeshShapes;
using eng::Color;
using eng::Vector3;

// Six times the enclosed volume: positive when every face of a closed mesh faces outwards.
double SignedVolume(const MeshData& m) {
    double v = 0.0;
    for (const auto& slot : m.submeshes)
        for (size_t k = 0; k + 2 < slot.size(); k += 3) {
            Vector3 a = m.vertices[slot[k]], b = m.vertices[slot[k + 1]], c = m.vertices[slot[k + 2]];
            v += Vector3::Dot(a, Vector3::Cross(b - a, c - a));
        }
    // Each triple product is six times the volume of the tetrahedron between one face and the
    // origin, so the division makes the result the plain volume: the 2 by 3 by 4 box gives 24. The
    // parts outside a closed mesh cancel, so its position does not matter.
    return v / 6.0;
}

// Each face's normal agrees with its winding (clockwise from the front).
bool NormalsMatchWinding(const MeshData& m) {
    for (const auto& slot : m.submeshes)
        for (size_t k = 0; k + 2 < slot.size(); k += 3) {
            Vector3 a = m.vertices[slot[k]], b = m.vertices[slot[k + 1]], c = m.vertices[slot[k + 2]];
            Vector3 face = Vector3::Cross(b - a, c - a);
            // A triangle with almost no area has no dependable direction, so it is passed over
            // instead of failing on rounding noise.
            if (face.magnitude() < 1e-6f) continue;
            // Only the first corner's normal is compared. A right angle passes; the test fails
            // when the normal points to the back of the face.
            if (Vector3::Dot(face, m.normals[slot[k]]) < 0.0f) return false;
        }
    return true;
}

TEST(MeshShapes, ClosedShapesFaceOutwards) {
    // The fixed seed gives the same rock on each run.
    eng::RandomGenerator rng(7);
    Color c = Color::white();
    struct Case {
        std::string name;
        MeshData mesh;
        double volume;  // expected, 0 to skip the exact check
    };
    // Expected volumes are worked out by hand. The prism is 24 triangles of half the sine of 15
    // degrees, times a height of 2, about 6.21. The mound averages its lengths 6 and 2 to 4, times
    // width 2 and height 1, giving 8. The bar runs to (1, 2, 2), a length of 3, so 0.2 squared
    // times 3 gives 0.12.
    const Case cases[] = {
        {"box", MeshShapes::Box({1, 2, 3}, {2, 3, 4}, c), 24.0},
        {"slab", MeshShapes::Slab({0, 0, 0}, {2, 2}, {0, 1, 0}, {2, 2}, c), 4.0},
        {"prism", MeshShapes::Prism(1.0f, 1.0f, 2.0f, 24, c), 2.0 * 24 * 0.5 * std::sin(2 * M_PI / 24)},
        {"cone", MeshShapes::Prism(1.0f, 0.0f, 3.0f, 6, c, false), 0.0},
        {"cylinder", MeshShapes::CylinderX(0.5f, 2.0f, 12, c), 0.0},
        {"wedge", MeshShapes::Wedge(2.0f, 4.0f, 1.0f, c), 4.0},
        {"mound", MeshShapes::Mound(2.0f, 6.0f, 1.0f, 2.0f, c), 8.0},
        {"ball", MeshShapes::Ball(1.0f, 12, c), 0.0},
        {"rock", MeshShapes::Rock(1.0f, c, rng), 0.0},
        {"bar", MeshShapes::Bar({0, 0, 0}, {1, 2, 2}, 0.2f, c), 0.04 * 3.0},
    };
    for (const Case& k : cases) {
        double v = SignedVolume(k.mesh);
        EXPECT_GT(v, 0.0) << k.name;
        // Shapes listed with 0 only have to come out positive. The rest must be within one per
        // cent.
        if (k.volume > 0.0) {
            EXPECT_NEAR(v, k.volume, k.volume * 0.01) << k.name;
        }
        EXPECT_TRUE(NormalsMatchWinding(k.mesh)) << k.name;
    }
}

TEST(MeshShapes, MirroredAppendKeepsFacesOutwards) {
    MeshData box = MeshShapes::Box({0, 0, 0}, {1, 1, 1}, Color::white());
    MeshData m;
    content::Pose mirror;
    // Mirroring one axis turns the winding round. If Append kept the index order, the unit box
    // would come out with a volume of -1.
    mirror.scale = {-1.0f, 1.0f, 1.0f};
    m.Append(box, mirror);
    EXPECT_NEAR(SignedVolume(m), 1.0, 1e-4);
    EXPECT_TRUE(NormalsMatchWinding(m));
}

TEST(MeshShapes, TyreHasThreeSlotsAndTreadFacesOutwards) {
    MeshData t = MeshShapes::Tyre(0.85f, 0.75f, 0.1f, 16, 5, Color::white(), Color::white(), Color::white());
    ASSERT_EQ(t.submeshCount(), 3);
    for (const auto& slot : t.submeshes) EXPECT_FALSE(slot.empty());
    EXPECT_TRUE(NormalsMatchWinding(t));
    // Faces of the rubber far from the axle point away from it.
    const auto& rubber = t.submeshes[0];
    for (size_t k = 0; k + 2 < rubber.size(); k += 3) {
        Vector3 centre = (t.vertices[rubber[k]] + t.vertices[rubber[k + 1]] + t.vertices[rubber[k + 2]]) / 3.0f;
        Vector3 n = t.normals[rubber[k]];
        // The axle lies along x, so dropping x leaves the direction from the axle to the face. The
        // condition below keeps only outer faces that do not look sideways, and the small negative
        // limit lets groove walls at right angles to that direction pass.
        Vector3 radial{0.0f, centre.y, centre.z};
        if (std::fabs(n.x) < 0.3f && radial.magnitude() > 0.8f) {
            EXPECT_GE(Vector3::Dot(n, radial.normalized()), -0.05f) << "face at " << centre.y << "," << centre.z;
        }
    }
    // Rims face out of both sides of the wheel.
    bool left = false, right = false;
    // Looks for at least one rim normal towards each side. Rims built on one side only would leave
    // the other flag false.
    for (uint32_t i : t.submeshes[1]) {
        left |= t.normals[i].x < -0.5f;
        right |= t.normals[i].x > 0.5f;
    }
    EXPECT_TRUE(left && right);
}

TEST(MeshData, FingerprintFollowsEveryAttribute) {
    MeshData a = MeshShapes::Box({0, 0, 0}, {1, 1, 1}, Color::white());
    MeshData b = a;
    EXPECT_EQ(a.Fingerprint(), b.Fingerprint());
    // White has 1 in each channel, so a single channel of a single vertex really changes here.
    b.colors[3].g = 0.5f;
    EXPECT_NE(a.Fingerprint(), b.Fingerprint());
    MeshData c = a;
    // The vertices stay the same and only one triangle's winding flips, so the fingerprint must
    // depend on index order too.
    std::swap(c.submeshes[0][0], c.submeshes[0][1]);
    EXPECT_NE(a.Fingerprint(), c.Fingerprint());
}

}  // namespace
