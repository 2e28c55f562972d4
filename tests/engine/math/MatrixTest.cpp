/*
 * Checks 4x4 matrices: building them from position, rotation and scale, splitting them again,
 * inverting them, their storage order, and the projection and view matrices. A shared table of
 * transforms feeds two tests, one multiplying by the inverse and one mapping points and reading
 * the parts back. Vectors stand on the right as columns, so the rightmost matrix of a product acts
 * first. View space looks along +Z, and the projections map depth to [-1, 1].
 */
#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"

#include <gtest/gtest.h>

#include <cmath>

namespace eng {
namespace {

void ExpectNear(Vector3 actual, Vector3 expected, float tol = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

void ExpectNearIdentity(const Matrix4x4& m, float tol = 1e-4f) {
    Matrix4x4 id = Matrix4x4::identity();
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(m.m[i], id.m[i], tol) << "element " << i;
}

struct TrsCase {
    Vector3 pos;
    Vector3 euler;
    Vector3 scale;
};

// No scale is zero, so each matrix has an inverse. All are positive as well, because two flipped
// axes equal a half turn and would make the split into rotation and scale ambiguous.
const TrsCase kTrsCases[] = {
    {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
    {{1, 2, 3}, {10, 20, 30}, {1, 1, 1}},
    {{-5, 0.5f, 100}, {-80, 190, 45}, {2, 0.5f, 3}},
    {{0, -3, 0}, {0, 90, 0}, {1.480192f, 1.480192f, 1.480192f}},
};

TEST(Matrix4x4Trs, TimesInverseIsIdentity) {
    for (const auto& c : kTrsCases) {
        Matrix4x4 m = Matrix4x4::TRS(c.pos, Quaternion::Euler(c.euler), c.scale);
        ExpectNearIdentity(m * m.inverse());
        ExpectNearIdentity(m.inverse() * m);
    }
}

TEST(Matrix4x4Trs, AppliesScaleThenRotationThenTranslation) {
    Vector3 p{0.5f, -1, 2};
    for (const auto& c : kTrsCases) {
        Quaternion q = Quaternion::Euler(c.euler);
        Matrix4x4 m = Matrix4x4::TRS(c.pos, q, c.scale);
        // The expected point is worked out without any matrix, so an error in the matrix code
        // cannot hide in both sides.
        Vector3 expected = q * Vector3::Scale(c.scale, p) + c.pos;
        ExpectNear(m.MultiplyPoint3x4(p), expected);
        ExpectNear(m.MultiplyPoint(p), expected);
        // A direction takes the scale and the rotation but not the position.
        ExpectNear(m.MultiplyVector(p), q * Vector3::Scale(c.scale, p));
        Matrix4x4 composed = Matrix4x4::Translate(c.pos) * Matrix4x4::Rotate(q) * Matrix4x4::Scale(c.scale);
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(composed.m[i], m.m[i], 1e-5f);
        // Decomposition back to parts.
        ExpectNear(m.GetPosition(), c.pos);
        ExpectNear(m.lossyScale(), c.scale);
        // Compared by angle, since the rotation read back may have all its signs flipped and still
        // be the same turn.
        EXPECT_LT(Quaternion::Angle(m.rotation(), q), 0.01f);
    }
}

TEST(Matrix4x4Layout, IsColumnMajor) {
    Matrix4x4 t = Matrix4x4::Translate({7, 8, 9});
    // An element sits at 4 * column + row, so the translation in column 3 fills 12, 13 and 14. The
    // call operator takes the row first.
    EXPECT_EQ(t.data()[12], 7.0f);
    EXPECT_EQ(t.data()[13], 8.0f);
    EXPECT_EQ(t.data()[14], 9.0f);
    EXPECT_EQ(t(0, 3), 7.0f);
    EXPECT_EQ(t.GetColumn(3), (Vector4{7, 8, 9, 1}));
    EXPECT_EQ(t.GetRow(0), (Vector4{1, 0, 0, 7}));
    EXPECT_EQ(t.transpose().GetColumn(0), (Vector4{1, 0, 0, 7}));
    Matrix4x4 m = Matrix4x4::identity();
    m.SetRow(1, {1, 2, 3, 4});
    EXPECT_EQ(m.m[4 * 3 + 1], 4.0f);
    m.SetColumn(2, {5, 6, 7, 8});
    EXPECT_EQ(m(3, 2), 8.0f);
    // w = 1 adds the translation, giving (1 + 7, 1 + 8, 1 + 9), while w = 0 leaves it out.
    EXPECT_EQ(t * Vector4(Vector3{1, 1, 1}, 1.0f), (Vector4{8, 9, 10, 1}));
    EXPECT_EQ(t * Vector4(Vector3{1, 1, 1}, 0.0f), (Vector4{1, 1, 1, 0}));
}

TEST(Matrix4x4Inverse, SingularGivesZero) {
    Matrix4x4 flat = Matrix4x4::Scale({1, 0, 1});
    // Flattening y loses information, so there is no inverse; the zero matrix comes back in place
    // of infinities.
    EXPECT_EQ(flat.inverse(), Matrix4x4::zero());
    EXPECT_EQ(flat.determinant(), 0.0f);
    EXPECT_FLOAT_EQ(Matrix4x4::Scale({2, 3, 4}).determinant(), 24.0f);
}

TEST(Matrix4x4Projection, PerspectiveMapsNearAndFarAndKeepsForwardInFront) {
    float n = 0.3f, f = 1000.0f;
    Matrix4x4 p = Matrix4x4::Perspective(60.0f, 16.0f / 9.0f, n, f);
    // MultiplyPoint divides by w, so these are depths after the perspective divide.
    EXPECT_NEAR(p.MultiplyPoint({0, 0, n}).z, -1.0f, 1e-4f);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, f}).z, 1.0f, 1e-4f);
    // Points ahead (+Z) have positive w; behind, negative.
    EXPECT_GT((p * Vector4(Vector3{0, 0, 5}, 1.0f)).w, 0.0f);
    EXPECT_LT((p * Vector4(Vector3{0, 0, -5}, 1.0f)).w, 0.0f);
    // No mirroring: right stays right and up stays up on screen.
    Vector3 ndc = p.MultiplyPoint({1, 1, 10});
    EXPECT_GT(ndc.x, 0.0f);
    EXPECT_GT(ndc.y, 0.0f);
    // The top edge of the field of view lands on y = 1.
    float halfTan = std::tan(30.0f * Mathf::Deg2Rad);
    // 60 is the full vertical angle, hence tan(30): at z = 10 the top edge lies at y = 5.77. The
    // side edge is 16/9 times as far out.
    EXPECT_NEAR(p.MultiplyPoint({0, 10 * halfTan, 10}).y, 1.0f, 1e-4f);
    EXPECT_NEAR(p.MultiplyPoint({10 * halfTan * 16.0f / 9.0f, 0, 10}).x, 1.0f, 1e-4f);
}

TEST(Matrix4x4Projection, OrthoMapsTheBoxToClipSpace) {
    Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -3, 3, 0.1f, 100.0f);
    ExpectNear(o.MultiplyPoint({-4, -3, 0.1f}), {-1, -1, -1});
    ExpectNear(o.MultiplyPoint({4, 3, 100.0f}), {1, 1, 1});
    // 50.05 is midway between 0.1 and 100 and maps to 0, since depth is linear here, unlike in
    // perspective.
    ExpectNear(o.MultiplyPoint({0, 0, 50.05f}), {0, 0, 0});
}

TEST(Matrix4x4LookAt, PutsTheTargetStraightAhead) {
    Vector3 eye{3, 4, -10};
    Vector3 target{-2, 1, 5};
    Matrix4x4 view = Matrix4x4::LookAt(eye, target);
    ExpectNear(view.MultiplyPoint3x4(eye), Vector3::zero());
    Vector3 t = view.MultiplyPoint3x4(target);
    EXPECT_NEAR(t.x, 0.0f, 1e-4f);
    EXPECT_NEAR(t.y, 0.0f, 1e-4f);
    // The view only moves and turns, so lengths survive: the offset (-5, -3, 15) has length
    // sqrt(259), about 16.09, and all of it ends up in z.
    EXPECT_NEAR(t.z, Vector3::Distance(eye, target), 1e-3f);
    // A point above the target appears above (+Y) in view space.
    EXPECT_GT(view.MultiplyPoint3x4(target + Vector3::up()).y, 0.0f);
    // A camera at the origin looking along +Z has the identity view.
    Matrix4x4 id = Matrix4x4::LookAt(Vector3::zero(), Vector3::forward());
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(id.m[i], Matrix4x4::identity().m[i], 1e-6f);
}

}  // namespace
}  // namespace eng
