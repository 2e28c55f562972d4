/*
 * Checks rotations: building them from Euler angles, an axis and angle, a look direction or a pair
 * of vectors, then reading them back, combining, inverting and interpolating them. Because a
 * quaternion and its negative turn things alike, computed results are compared by the angle
 * between them or by what they do to a vector, and operator== is kept for results that must match
 * exactly. Euler angles are in degrees and are applied as roll about Z, then pitch about X, then
 * yaw about Y. Angles read back lie in [0, 360), so comparisons that may meet the seam go round
 * the circle.
 */
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace eng {
namespace {

constexpr float kTol = 1e-4f;

void ExpectNear(Vector3 actual, Vector3 expected, float tol = kTol) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

// Same rotation (q and -q are the same rotation).
void ExpectSameRotation(Quaternion a, Quaternion b, float tolDeg = 0.01f) {
    EXPECT_LT(Quaternion::Angle(a, b), tolDeg)
        << "(" << a.x << ", " << a.y << ", " << a.z << ", " << a.w << ") vs (" << b.x << ", " << b.y << ", "
        << b.z << ", " << b.w << ")";
}

// Difference of two angles on the circle, so 359.9999 and 0 compare as equal.
float CircleDiff(float a, float b) {
    // fmod drops whole turns first. A gap above 180 is then measured the other way round: 359.9999
    // against 0 gives 360 - 359.9999 = 0.0001.
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return d > 180.0f ? 360.0f - d : d;
}

// euler holds pitch in x, yaw in y and roll in z, which is not the order in which they are
// applied.
struct EulerCase {
    Vector3 euler;
    Vector3 input;
    Vector3 expected;
};

TEST(QuaternionEuler, TurnsAxesByYawPitchRollConventions) {
    const EulerCase cases[] = {
        {{0, 90, 0}, Vector3::forward(), Vector3::right()},  // positive yaw turns +Z towards +X
        {{0, 90, 0}, Vector3::right(), Vector3::back()},
        {{0, -90, 0}, Vector3::forward(), Vector3::left()},
        {{90, 0, 0}, Vector3::forward(), Vector3::down()},  // positive pitch lowers the nose
        {{90, 0, 0}, Vector3::up(), Vector3::forward()},
        {{0, 0, 90}, Vector3::right(), Vector3::up()},  // positive roll lifts +X
        {{0, 180, 0}, Vector3::forward(), Vector3::back()},
        // Roll happens first, then pitch, then yaw: up -> -X (roll) -> -X (pitch) -> +Z (yaw).
        {{90, 90, 90}, Vector3::up(), Vector3::forward()},
        {{0, 90, 90}, Vector3::up(), Vector3::forward()},
        // Pitch before yaw: forward -> down (pitch) stays down under yaw.
        {{90, 90, 0}, Vector3::forward(), Vector3::down()},
        {{45, 0, 0}, Vector3::forward(), Vector3{0, -std::sqrt(0.5f), std::sqrt(0.5f)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "euler " << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        ExpectNear(Quaternion::Euler(c.euler) * c.input, c.expected);
    }
}

TEST(QuaternionEuler, ComposesAsYawTimesPitchTimesRoll) {
    // The angles reach past 180 and past a full turn, and one pitch is close to 90, because
    // building a rotation must not depend on the angles being wrapped first.
    const Vector3 angles[] = {{10, 20, 30}, {-35, 170, 80}, {89, -45, 12}, {200, 300, -400}, {0, 0, 0}};
    for (Vector3 e : angles) {
        // The rightmost factor acts first, so roll, the first turn, is written last.
        Quaternion composed = Quaternion::AngleAxis(e.y, Vector3::up()) *
                              Quaternion::AngleAxis(e.x, Vector3::right()) *
                              Quaternion::AngleAxis(e.z, Vector3::forward());
        ExpectSameRotation(Quaternion::Euler(e.x, e.y, e.z), composed);
        // And as matrices: the rotation matrix is Ry * Rx * Rz.
        Matrix4x4 m = Matrix4x4::Rotate(Quaternion::AngleAxis(e.y, Vector3::up())) *
                      Matrix4x4::Rotate(Quaternion::AngleAxis(e.x, Vector3::right())) *
                      Matrix4x4::Rotate(Quaternion::AngleAxis(e.z, Vector3::forward()));
        // Three different sizes and a negative sign make swapped axes or a lost sign show up.
        Vector3 v{0.3f, -0.5f, 0.8f};
        ExpectNear(m.MultiplyVector(v), Quaternion::Euler(e) * v);
    }
}

struct RoundTripCase {
    Vector3 in;
    Vector3 expected;  // each in [0, 360)
};

TEST(QuaternionEuler, EulerAnglesReadBackInZeroTo360) {
    // Each pitch is within 90 degrees of level, so the same angles come back, only shifted by
    // whole turns: -10 reads as 350 and 370 as 10.
    const RoundTripCase cases[] = {
        {{0, 0, 0}, {0, 0, 0}},           {{0, 90, 0}, {0, 90, 0}},           {{0, -90, 0}, {0, 270, 0}},
        {{10, 20, 30}, {10, 20, 30}},     {{-10, -20, -30}, {350, 340, 330}}, {{45, 180, 0}, {45, 180, 0}},
        {{80, 370, -5}, {80, 10, 355}},   {{0, 359.5f, 0}, {0, 359.5f, 0}},   {{-89, 0, 0}, {271, 0, 0}},
        {{30, 200, 350}, {30, 200, 350}}, {{0, 0, 180}, {0, 0, 180}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "in " << c.in.x << "," << c.in.y << "," << c.in.z);
        Vector3 e = Quaternion::Euler(c.in).eulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            // The upper end is open, so a full turn must read as 0. Adding 360 to a tiny negative
            // angle can round to exactly 360 in float, which would fail here.
            EXPECT_LT(e[i], 360.0f);
            // An angle expected to be 0 may read as 359.9999, which a plain difference would
            // reject.
            EXPECT_LT(CircleDiff(e[i], c.expected[i]), 1e-3f) << "component " << i << " = " << e[i];
        }
        ExpectSameRotation(Quaternion::Euler(e), Quaternion::Euler(c.in));
    }
}

TEST(QuaternionEuler, PitchAbove90ReadsBackAsAnEquivalentRotation) {
    // Pitch 100 is the same rotation as pitch 80 with yaw and roll turned half round.
    Quaternion q = Quaternion::Euler(100, 0, 0);
    Vector3 e = q.eulerAngles();
    // Code that writes a pitch beyond 90 cannot expect to read it back unchanged: 100 returns as
    // 180 - 100 = 80, and the other two angles change with it.
    EXPECT_NEAR(e.x, 80.0f, 1e-3f);
    EXPECT_NEAR(e.y, 180.0f, 1e-3f);
    EXPECT_NEAR(e.z, 180.0f, 1e-3f);
    ExpectSameRotation(Quaternion::Euler(e), q);
}

TEST(QuaternionEuler, GimbalLockPutsTheWholeTurnIntoYaw) {
    for (float pitch : {90.0f, -90.0f}) {
        // With the nose straight up or down, yaw and roll turn about the same line and only their
        // combination counts. At pitch 90 that is 30 - 20 = 10 degrees of yaw, at -90 it is 30 +
        // 20 = 50. Reading back 30 and 20 is therefore not possible.
        Quaternion q = Quaternion::Euler(pitch, 30, 20);
        Vector3 e = q.eulerAngles();
        // Looser than elsewhere, because sine is flat near 90 degrees and a small rounding error
        // there becomes a larger error in the angle.
        EXPECT_LT(CircleDiff(e.x, pitch), 1e-2f);
        EXPECT_EQ(e.z, 0.0f);
        ExpectSameRotation(Quaternion::Euler(e), q, 0.05f);
    }
}

TEST(QuaternionEuler, WritingBackReadAnglesKeepsTheRotation) {
    // Wheel models rewrite their local angles every frame; that must not drift.
    Quaternion q = Quaternion::Euler(12.5f, 287.0f, 3.25f);
    Vector3 first = q.eulerAngles();
    Quaternion again = q;
    // Each pass reads the angles and builds the rotation afresh from them, so a small bias in
    // either step would add up over 100 passes.
    for (int i = 0; i < 100; ++i) again = Quaternion::Euler(again.eulerAngles());
    Vector3 last = again.eulerAngles();
    for (int i = 0; i < 3; ++i) EXPECT_LT(CircleDiff(first[i], last[i]), 1e-3f);
    ExpectSameRotation(again, q);
}

TEST(QuaternionEuler, IdentityReadsExactlyZero) {
    Vector3 e = Quaternion::identity().eulerAngles();
    EXPECT_EQ(e, Vector3::zero());
    // Negative zero equals zero and would slip through the comparison above, so the sign bits are
    // checked as well.
    EXPECT_FALSE(std::signbit(e.x) || std::signbit(e.y) || std::signbit(e.z));
    EXPECT_EQ(Quaternion{}, Quaternion::identity());
}

TEST(QuaternionLookRotation, PointsForwardAndKeepsUpAsCloseAsPossible) {
    // Lengths vary on purpose, since the direction need not be a unit vector. None of them is zero
    // or exactly vertical; those inputs have no clear up and get their own test.
    const Vector3 forwards[] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {1, 1, 0}, {-2, 0.5f, 3}, {0.1f, -5, 0.2f}};
    for (Vector3 f : forwards) {
        SCOPED_TRACE(testing::Message() << "forward " << f.x << "," << f.y << "," << f.z);
        Quaternion q = Quaternion::LookRotation(f);
        Vector3 fwd = q * Vector3::forward();
        Vector3 up = q * Vector3::up();
        Vector3 right = q * Vector3::right();
        ExpectNear(fwd, f.normalized());
        // Up lies in the plane of forward and world up, on world up's side; right stays horizontal.
        EXPECT_NEAR(right.y, 0.0f, kTol);
        EXPECT_GT(up.y, 0.0f);
        EXPECT_NEAR(Vector3::Dot(up, fwd), 0.0f, kTol);
    }
}

TEST(QuaternionLookRotation, MatchesYawForHorizontalDirections) {
    ExpectSameRotation(Quaternion::LookRotation(Vector3::right()), Quaternion::Euler(0, 90, 0));
    ExpectSameRotation(Quaternion::LookRotation(Vector3::back()), Quaternion::Euler(0, 180, 0));
    ExpectSameRotation(Quaternion::LookRotation(Vector3::forward()), Quaternion::identity());
    // A custom up rolls the result.
    ExpectSameRotation(Quaternion::LookRotation(Vector3::forward(), Vector3::right()),
                       Quaternion::Euler(0, 0, -90));
}

TEST(QuaternionLookRotation, DegenerateInputsStayFinite) {
    // No direction at all gives the identity.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
    // Forward parallel to up: still looks along forward.
    Quaternion q = Quaternion::LookRotation(Vector3::up());
    // With no usable up vector the roll is left open, so only the forward direction is checked.
    ExpectNear(q * Vector3::forward(), Vector3::up());
    Quaternion q2 = Quaternion::LookRotation(Vector3::forward(), Vector3::zero());
    ExpectNear(q2 * Vector3::forward(), Vector3::forward());
}

TEST(QuaternionAngleAxis, RotatesAboutTheAxisAndReadsBack) {
    ExpectNear(Quaternion::AngleAxis(90, Vector3::up()) * Vector3::forward(), Vector3::right());
    // The axis need not have unit length: {0, 5, 0} gives the same turn as up.
    ExpectNear(Quaternion::AngleAxis(90, Vector3{0, 5, 0}) * Vector3::forward(), Vector3::right());
    EXPECT_EQ(Quaternion::AngleAxis(45, Vector3::zero()), Quaternion::identity());

    struct Case {
        float angle;
        Vector3 axis;
    };
    // An angle above 180 has to read back as given: 300 about +Z must not turn into 60 about -Z,
    // although both are the same rotation.
    const Case cases[] = {{30, {0, 1, 0}}, {170, {1, 2, 3}}, {300, {0, 0, 1}}, {0.5f, {-1, 0, 0}}};
    for (const auto& c : cases) {
        float angle = 0;
        Vector3 axis;
        Quaternion::AngleAxis(c.angle, c.axis).ToAngleAxis(angle, axis);
        EXPECT_NEAR(angle, c.angle, 1e-3f);
        ExpectNear(axis, c.axis.normalized());
    }
    float angle = -1;
    Vector3 axis;
    Quaternion::identity().ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0.0f);
    // Identity has no axis of its own, so the test accepts any, as long as it has unit length and
    // a caller can use it directly.
    EXPECT_NEAR(axis.magnitude(), 1.0f, kTol);
}

TEST(QuaternionSlerp, MidpointIsHalfTheTurnAndTIsClamped) {
    Quaternion a = Quaternion::identity();
    Quaternion b = Quaternion::Euler(0, 90, 0);
    ExpectSameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0));
    // Slerp turns at an even rate, so a quarter of the way is 90 / 4 = 22.5 degrees. A normalised
    // straight blend does not keep that rate, which is why Lerp is compared at the midpoint only.
    ExpectSameRotation(Quaternion::Slerp(a, b, 0.25f), Quaternion::Euler(0, 22.5f, 0));
    // t outside [0, 1] stops at the nearer end, while the unclamped form carries on past b: t = 2
    // gives twice 90 degrees.
    ExpectSameRotation(Quaternion::Slerp(a, b, 2.0f), b);
    ExpectSameRotation(Quaternion::Slerp(a, b, -1.0f), a);
    ExpectSameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 180, 0));
    // Nlerp agrees at the midpoint of a symmetric arc.
    ExpectSameRotation(Quaternion::Lerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0));
}

TEST(QuaternionSlerp, TakesTheShorterArcEvenWithANegatedEnd) {
    Quaternion a = Quaternion::Euler(0, 10, 0);
    Quaternion b = Quaternion::Euler(0, 50, 0);
    // The same rotation as b with all signs flipped. Blending towards it as it stands would take
    // the long way, 320 degrees instead of 40, and put the midpoint at yaw 210 instead of 30.
    Quaternion negB{-b.x, -b.y, -b.z, -b.w};
    ExpectSameRotation(Quaternion::Slerp(a, negB, 0.5f), Quaternion::Euler(0, 30, 0));
    ExpectSameRotation(Quaternion::Lerp(a, negB, 0.5f), Quaternion::Euler(0, 30, 0));
    // Across the 0/360 seam: 350 -> 10 goes through 0, not 180.
    ExpectSameRotation(Quaternion::Slerp(Quaternion::Euler(0, 350, 0), Quaternion::Euler(0, 10, 0), 0.5f),
                       Quaternion::identity());
}

TEST(QuaternionRotateTowards, StepsByAtMostMaxDegreesAndLandsExactly) {
    Quaternion from = Quaternion::identity();
    Quaternion to = Quaternion::Euler(0, 90, 0);
    Quaternion step = Quaternion::RotateTowards(from, to, 30);
    EXPECT_NEAR(Quaternion::Angle(from, step), 30.0f, 1e-2f);
    ExpectSameRotation(step, Quaternion::Euler(0, 30, 0));
    // When the limit covers the whole gap, the target itself is returned, so an exact comparison
    // holds.
    EXPECT_EQ(Quaternion::RotateTowards(from, to, 200), to);
    // With no gap left there is no angle to divide the step by, and the target must still come
    // back.
    EXPECT_EQ(Quaternion::RotateTowards(to, to, 5), to);
    // Repeated steps converge without overshoot.
    Quaternion q = from;
    // Twelve steps of 7 make 84 degrees and leave 6. That is less than one step, so the thirteenth
    // has to land on the target and not pass it.
    for (int i = 0; i < 12; ++i) q = Quaternion::RotateTowards(q, to, 7);
    EXPECT_NEAR(Quaternion::Angle(q, to), 90.0f - 12 * 7.0f, 1e-2f);
    q = Quaternion::RotateTowards(q, to, 7);
    EXPECT_EQ(q, to);
}

TEST(QuaternionFromToRotation, TurnsFromOntoTo) {
    struct Case {
        Vector3 from, to;
    };
    // The last three rows are opposite directions. Their cross product is zero and gives no axis,
    // and any perpendicular axis is a right answer, so the checks look at the outcome and not at
    // the quaternion. Lengths differ as well, because only direction should matter.
    const Case cases[] = {
        {{0, 0, 1}, {1, 0, 0}},  {{1, 2, 3}, {-3, 0.5f, 2}}, {{0, 1, 0}, {0, 1, 0}},
        {{0, 0, 1}, {0, 0, -1}}, {{1, 0, 0}, {-4, 0, 0}},    {{0, 3, 0}, {0, -1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from.x << "," << c.from.y << "," << c.from.z);
        Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        ExpectNear(q * c.from.normalized(), c.to.normalized());
        // An extra twist about the target direction would pass the check above. Comparing the size
        // of the turn with the angle between the vectors rules it out.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), q), Vector3::Angle(c.from, c.to), 1e-2f);
    }
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::zero(), Vector3::up()), Quaternion::identity());
}

TEST(QuaternionInverse, UndoesTheRotation) {
    const Quaternion rots[] = {Quaternion::Euler(10, 20, 30), Quaternion::Euler(-80, 190, 5),
                               Quaternion::AngleAxis(123, Vector3{1, 1, 0})};
    Vector3 v{1.5f, -2, 0.25f};
    for (Quaternion q : rots) {
        ExpectSameRotation(q * Quaternion::Inverse(q), Quaternion::identity());
        ExpectNear(Quaternion::Inverse(q) * (q * v), v);
    }
    Quaternion unit = Quaternion::identity();
    EXPECT_EQ(Quaternion::Inverse(unit), unit);
    // Not normalised: still the true inverse.
    Quaternion big{0, 0, 0, 2};
    // The inverse has to divide by the squared length: w becomes 2 / 4 = 0.5, and 2 * 0.5 = 1.
    // Flipping signs alone would leave 2 * 2 = 4.
    Quaternion prod = big * Quaternion::Inverse(big);
    EXPECT_NEAR(prod.w, 1.0f, kTol);
}

// A turn of 0.05 degrees has a half-angle cosine of about 1 - 1e-7, close to the finest step a
// float has below 1. An angle taken from that cosine alone would miss by more than the tolerance,
// so the small case guards the method used.
TEST(QuaternionAngle, MeasuresTheTurnBetweenRotations) {
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 40, 0)), 30.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 180, 0)), 180.0f, 1e-3f);
    // The shorter way counts, so 270 degrees of yaw measures as 90.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 270, 0)), 90.0f, 1e-3f);
    // Small angles are resolved, not rounded to zero.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 0.05f, 0)), 0.05f, 1e-3f);
    Quaternion q = Quaternion::Euler(5, 6, 7);
    EXPECT_NEAR(Quaternion::Angle(q, Quaternion{-q.x, -q.y, -q.z, -q.w}), 0.0f, 1e-3f);
}

TEST(QuaternionMultiply, AppliesTheRightOperandFirst) {
    Quaternion yaw = Quaternion::Euler(0, 90, 0);
    Quaternion pitch = Quaternion::Euler(90, 0, 0);
    ExpectNear((yaw * pitch) * Vector3::forward(), yaw * (pitch * Vector3::forward()));
    // Pitch takes forward to down, and yaw leaves down where it is. In the other order yaw takes
    // forward to right, which lies on the pitch axis and stays there.
    ExpectNear((yaw * pitch) * Vector3::forward(), Vector3::down());
    ExpectNear((pitch * yaw) * Vector3::forward(), Vector3::right());
    Quaternion n = Quaternion{0, 0, 0, 3}.normalized();
    EXPECT_EQ(n, Quaternion::identity());
    // A zero quaternion has no length to divide by and becomes the identity.
    EXPECT_EQ(Quaternion::Normalize(Quaternion{0, 0, 0, 0}), Quaternion::identity());
}

}  // namespace
}  // namespace eng
