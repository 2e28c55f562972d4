/*
 * Checks the vector types and Rect against hand-worked values, with separate cases for groups of
 * related operations. Results that floats hold exactly are compared with EXPECT_EQ, while results
 * that go through square roots or trigonometry mostly get a tolerance, given directly or through
 * ExpectNear. The cases share no state, so they can run in any order. Together they pin down
 * conventions: left-handed axes, angles in degrees, clamped interpolation and rectangles that
 * exclude their max edges.
 */
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

#include <gtest/gtest.h>

#include <cmath>

namespace eng {
namespace {

// The tolerance applies to each axis on its own, not to the distance between the vectors. A
// failure is reported at a line in this helper, so the printed values have to tell which call it
// came from.
void ExpectNear(Vector3 actual, Vector3 expected, float tol = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

// Right x up = forward and its two cyclic shifts fix the sign of Cross; swapping the operands
// would give the opposite axis.
TEST(Vector3Basics, AxesFormALeftHandedBasis) {
    EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
    EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
    EXPECT_EQ(Vector3::Cross(Vector3::forward(), Vector3::right()), Vector3::up());
    EXPECT_EQ(-Vector3::forward(), Vector3::back());
    // 4 - 10 + 18 = 12, which floats hold exactly.
    EXPECT_EQ(Vector3::Dot({1, 2, 3}, {4, -5, 6}), 12.0f);
}

TEST(Vector3Basics, ArithmeticAndConversions) {
    Vector3 v{1, 2, 3};
    v += Vector3{1, 1, 1};
    v *= 2.0f;
    // (1, 2, 3) plus ones is (2, 3, 4), doubled (4, 6, 8). The checks on v below build on this
    // value.
    EXPECT_EQ(v, (Vector3{4, 6, 8}));
    EXPECT_EQ(0.5f * v, v / 2.0f);
    EXPECT_EQ(v[2], 8.0f);
    // A write through the index has to reach the named field, so operator[] must return a
    // reference into the vector.
    v[0] = -1;
    EXPECT_EQ(v.x, -1.0f);
    EXPECT_EQ(Vector3(Vector2{1, 2}), (Vector3{1, 2, 0}));
    // The Vector2 operand counts as having z = 0, so z stays 3.
    EXPECT_EQ((Vector3{1, 2, 3} + Vector2{1, 1}), (Vector3{2, 3, 3}));
    EXPECT_EQ((Vector3{1, 2, 3}).xy(), (Vector2{1, 2}));
    EXPECT_EQ(Vector4(Vector3{1, 2, 3}, 1.0f).xyz(), (Vector3{1, 2, 3}));
    EXPECT_NE((Vector3{0, 0, 1e-7f}), Vector3::zero());  // == is exact
    // The same 1e-7 gap that == rejects lies within the tolerance of Approximately.
    EXPECT_TRUE(Vector3::Approximately({0, 0, 1e-7f}, Vector3::zero()));
}

TEST(Vector3Basics, NormalizeLeavesTinyVectorsAtZero) {
    ExpectNear((Vector3{3, 0, 4}).normalized(), {0.6f, 0, 0.8f});
    // Below a small length the result is exactly zero, so a caller can't assume that normalized()
    // has length 1.
    EXPECT_EQ((Vector3{1e-7f, 0, 0}).normalized(), Vector3::zero());
    Vector3 v{0, 0, 0};
    // Dividing by the zero length would give NaN, which compares unequal to everything and would
    // fail the next check.
    v.Normalize();
    EXPECT_EQ(v, Vector3::zero());
    EXPECT_FLOAT_EQ((Vector3{3, 0, 4}).magnitude(), 5.0f);
    EXPECT_FLOAT_EQ((Vector3{3, 0, 4}).sqrMagnitude(), 25.0f);
}

TEST(Vector3Angles, UnsignedAndSigned) {
    EXPECT_NEAR(Vector3::Angle(Vector3::forward(), Vector3::right()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(Vector3::forward(), Vector3::back()), 180.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle({1, 1, 0}, {1, 0, 0}), 45.0f, 1e-4f);
    // A zero vector has no direction; the angle is defined as 0 instead of NaN.
    EXPECT_EQ(Vector3::Angle(Vector3::zero(), Vector3::up()), 0.0f);
    // A turn from +Z to +X about +Y is positive (positive yaw).
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), -90.0f, 1e-4f);
}

TEST(Vector3Moves, MoveTowardsAndClampNeverOvershoot) {
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), (Vector3{3, 0, 0}));
    // Only 1 unit is left and the step is 3, so the result is the target itself.
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {1, 0, 0}, 3), (Vector3{1, 0, 0}));
    // Distance and step are both zero here, so the result must not come from a division by the
    // distance.
    EXPECT_EQ(Vector3::MoveTowards({1, 2, 3}, {1, 2, 3}, 0), (Vector3{1, 2, 3}));
    // The length is 50, so the vector is scaled by 5 / 50 = 0.1.
    ExpectNear(Vector3::ClampMagnitude({0, 30, 40}, 5), {0, 3, 4});
    EXPECT_EQ(Vector3::ClampMagnitude({0, 3, 0}, 5), (Vector3{0, 3, 0}));
    EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {10, 10, 10}, 1.5f), (Vector3{10, 10, 10}));
    EXPECT_EQ(Vector3::LerpUnclamped({0, 0, 0}, {10, 10, 10}, 1.5f), (Vector3{15, 15, 15}));
}

TEST(Vector3Moves, RotateTowardsTurnsByDegreesAndStretchesByDelta) {
    // The turn covers 30 of the 90 degrees, and the length grows from 1 towards 3 by at most 0.5,
    // giving 1.5.
    Vector3 r = Vector3::RotateTowards(Vector3::forward(), Vector3::right() * 3.0f, 30.0f, 0.5f);
    EXPECT_NEAR(Vector3::Angle(r, Vector3::forward()), 30.0f, 1e-3f);
    EXPECT_NEAR(r.magnitude(), 1.5f, 1e-4f);
    // The turn stays in the plane of the two inputs and heads towards +X.
    EXPECT_NEAR(r.y, 0.0f, 1e-5f);
    EXPECT_GT(r.x, 0.0f);
    // The 120 degrees allowed exceed the 90 between the vectors, so the turn stops at the target.
    ExpectNear(Vector3::RotateTowards(Vector3::forward(), Vector3::right(), 120.0f, 1.0f), Vector3::right());
    // Opposite directions still turn.
    Vector3 o = Vector3::RotateTowards(Vector3::forward(), Vector3::back(), 90.0f, 0.0f);
    // Opposite vectors don't define one plane to turn in, so only the angle is checked and not the
    // side.
    EXPECT_NEAR(Vector3::Angle(o, Vector3::forward()), 90.0f, 1e-3f);
}

TEST(Vector3Moves, ProjectAndReflect) {
    // The axis need not be unit length: dot 8 over squared length 4 is 2, and 2 * (0, 2, 0) is (0,
    // 4, 0).
    ExpectNear(Vector3::Project({3, 4, 5}, {0, 2, 0}), {0, 4, 0});
    ExpectNear(Vector3::ProjectOnPlane({3, 4, 5}, Vector3::up()), {3, 0, 5});
    EXPECT_EQ(Vector3::Project({3, 4, 5}, Vector3::zero()), Vector3::zero());
    // The dot with the normal is -1, so twice the normal is added: (1, -1, 0) becomes (1, 1, 0).
    ExpectNear(Vector3::Reflect({1, -1, 0}, Vector3::up()), {1, 1, 0});
    EXPECT_EQ(Vector3::Scale({1, 2, 3}, {2, 3, 4}), (Vector3{2, 6, 12}));
    EXPECT_EQ(Vector3::Min({1, 5, 3}, {2, 3, 4}), (Vector3{1, 3, 3}));
    EXPECT_EQ(Vector3::Max({1, 5, 3}, {2, 3, 4}), (Vector3{2, 5, 4}));
}

TEST(Vector3Moves, SmoothDampConvergesWithoutOvershoot) {
    Vector3 pos{0, 0, 0};
    Vector3 target{10, -5, 2};
    Vector3 vel;
    float lastDist = Vector3::Distance(pos, target);
    for (int i = 0; i < 300; ++i) {
        // vel carries the speed from one call to the next, so it must outlive the loop body. 300
        // steps of 0.02 s make 6 s, twenty smoothing times.
        pos = Vector3::SmoothDamp(pos, target, vel, 0.3f, 1000.0f, 0.02f);
        float d = Vector3::Distance(pos, target);
        // The small slack absorbs rounding once the position has all but arrived.
        EXPECT_LE(d, lastDist + 1e-5f);
        EXPECT_LE(pos.x, target.x + 1e-4f);
        lastDist = d;
    }
    ExpectNear(pos, target, 1e-3f);
    // maxSpeed limits the speed.
    Vector3 p2, v2;
    p2 = Vector3::SmoothDamp(p2, {100, 0, 0}, v2, 0.1f, 1.0f, 0.02f);
    EXPECT_LE(v2.magnitude(), 1.0f + 1e-3f);
}

TEST(Vector2Basics, AnglesPerpendicularAndMoves) {
    EXPECT_NEAR(Vector2::Angle({1, 0}, {0, 1}), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle({1, 0}, {0, 1}), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle({1, 0}, {0, -1}), -90.0f, 1e-4f);
    // A quarter turn counterclockwise, matching the positive sense of SignedAngle above.
    EXPECT_EQ(Vector2::Perpendicular({1, 0}), (Vector2{0, 1}));
    EXPECT_EQ(Vector2::MoveTowards({0, 0}, {0, 10}, 4), (Vector2{0, 4}));
    EXPECT_EQ(Vector2::MoveTowards({0, 0}, {0, 1}, 4), (Vector2{0, 1}));
    EXPECT_FLOAT_EQ(Vector2::Distance({0, 0}, {3, 4}), 5.0f);
    EXPECT_EQ(Vector2::Lerp({0, 0}, {2, 4}, 0.5f), (Vector2{1, 2}));
    EXPECT_EQ(Vector2::Lerp({0, 0}, {2, 4}, -1.0f), (Vector2{0, 0}));
    EXPECT_EQ(Vector2::ClampMagnitude({30, 40}, 5), (Vector2{3, 4}));
    EXPECT_EQ((Vector2{1e-8f, 0}).normalized(), Vector2::zero());
}

TEST(Vector4Basics, DotLerpAndLength) {
    EXPECT_EQ(Vector4::Dot({1, 2, 3, 4}, {1, 1, 1, 1}), 10.0f);
    EXPECT_FLOAT_EQ((Vector4{1, 1, 1, 1}).magnitude(), 2.0f);
    EXPECT_EQ(Vector4::Lerp({0, 0, 0, 0}, {4, 4, 4, 4}, 0.25f), (Vector4{1, 1, 1, 1}));
    EXPECT_EQ(Vector4::Lerp({0, 0, 0, 0}, {4, 4, 4, 4}, 3.0f), (Vector4{4, 4, 4, 4}));
    EXPECT_FLOAT_EQ((Vector4{0, 0, 3, 4}).normalized().w, 0.8f);
}

TEST(RectBasics, EdgesContainsAndOverlaps) {
    // The arguments are x, y, width and height, so the max edges are 10 + 30 and 20 + 40.
    Rect r{10, 20, 30, 40};
    EXPECT_EQ(r.xMax(), 40.0f);
    EXPECT_EQ(r.yMax(), 60.0f);
    EXPECT_EQ(r.center(), (Vector2{25, 40}));
    EXPECT_TRUE(r.Contains({10, 20}));   // min edges inclusive
    EXPECT_FALSE(r.Contains({40, 30}));  // max edges exclusive
    EXPECT_TRUE(r.Contains({39.9f, 59.9f}));
    EXPECT_FALSE(r.Contains({9.9f, 30}));
    // The two share the 5 by 5 corner from (35, 55) to (40, 60).
    EXPECT_TRUE(r.Overlaps(Rect{35, 55, 10, 10}));
    EXPECT_FALSE(r.Overlaps(Rect{40, 20, 10, 10}));  // touching only
    EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 6), (Rect{1, 2, 3, 4}));
    Rect s = r;
    // Moving the left edge keeps the right one at 40, so the width grows from 30 to 40.
    s.SetXMin(0);
    EXPECT_EQ(s.xMax(), 40.0f);
    EXPECT_EQ(s.width, 40.0f);
    s.SetCenter({0, 0});
    EXPECT_EQ(s.center(), (Vector2{0, 0}));
    // (25 - 10) / 30 and (40 - 20) / 40 are both 0.5.
    EXPECT_EQ(r.PointToNormalized({25, 40}), (Vector2{0.5f, 0.5f}));
    EXPECT_EQ(r.NormalizedToPoint({1, 0}), (Vector2{40, 20}));
}

}  // namespace
}  // namespace eng
