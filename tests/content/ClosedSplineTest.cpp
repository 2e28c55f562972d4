/*
 * Tests the closed curve that tracks are drawn along and the rounded polygon that supplies its
 * control points. The spline is addressed by distance, so the tests check that distance means arc
 * length, that it wraps at the end of the loop and that degenerate input yields an invalid curve.
 * The polygon tests use squares, whose straights, arcs and slopes can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "content/geometry/ClosedSpline.h"
#include "content/tracks/RoundedPolygon.h"

namespace {

using content::ClosedSpline;
using content::RoundedPolygon;
using eng::Vector3;

TEST(ClosedSpline, PassesThroughEveryControlPointAndWraps) {
    std::vector<Vector3> pts = {{0, 0, 0}, {100, 2, 20}, {140, 5, 110}, {40, 1, 160}, {-50, 0, 80}};
    ClosedSpline s(pts);
    ASSERT_TRUE(s.valid());
    for (const Vector3& p : pts) {
        float d = s.NearestDistanceXZ(p);
        EXPECT_LT(Vector3::Distance(s.PointAt(d), p), 0.05f);
    }
    EXPECT_LT(Vector3::Distance(s.PointAt(0.0f), pts[0]), 1e-3f);
    // Distances outside one lap wrap, below zero too: -40 has to be the same place as length - 40.
    for (float d : {3.0f, 250.0f, -40.0f})
        EXPECT_LT(Vector3::Distance(s.PointAt(d), s.PointAt(d + s.length())), 1e-2f) << d;
}

TEST(ClosedSpline, DistancesAreArcLength) {
    ClosedSpline s({{0, 0, 0}, {100, 0, 0}, {100, 0, 100}, {0, 0, 100}});
    float walked = 0.0f;
    Vector3 prev = s.PointAt(0.0f);
    for (float d = 0.25f; d <= s.length(); d += 0.25f) {
        Vector3 p = s.PointAt(d);
        walked += Vector3::Distance(prev, p);
        prev = p;
        // Equal steps of distance give equal steps along the curve.
        EXPECT_NEAR(Vector3::Distance(s.PointAt(d - 0.25f), p), 0.25f, 0.01f);
    }
    // Chords are slightly shorter than the curve they cut, and the walk may stop up to 0.25 short
    // of the end, hence the 0.2% tolerance.
    EXPECT_NEAR(walked, s.length(), s.length() * 0.002f);
    EXPECT_NEAR(s.TangentAt(10.0f).magnitude(), 1.0f, 1e-4f);
}

TEST(ClosedSpline, TooFewPointsGiveAnEmptyCurve) {
    ClosedSpline two({{0, 0, 0}, {10, 0, 0}});
    EXPECT_FALSE(two.valid());
    // Four entries but only two distinct positions, so repeated neighbours must not count towards
    // a valid loop.
    ClosedSpline repeated({{0, 0, 0}, {0, 0, 0}, {10, 0, 0}, {10, 0, 0}});
    EXPECT_FALSE(repeated.valid());
    EXPECT_EQ(two.PointAt(5.0f), Vector3::zero());
}

TEST(RoundedPolygon, CornersBecomeArcsOfTheirRadius) {
    RoundedPolygon square;
    // The arguments are x, z, height and corner radius. A right-angled corner of radius 20 takes
    // 20 off both of its sides, leaving 200 - 40 = 160 of straight. The four quarter arcs make one
    // full circle, so the lap is 640 + 125.7 = 765.7.
    square.Add(0, 0, 0, 20).Add(0, 200, 0, 20).Add(200, 200, 0, 20).Add(200, 0, 0, 20);
    EXPECT_NEAR(square.shortestStraight(), 160.0f, 0.01f);
    ClosedSpline s(square.ControlPoints());
    float expected = 4.0f * 160.0f + 2.0f * 3.14159265f * 20.0f;
    EXPECT_NEAR(s.length(), expected, expected * 0.005f);
    // The loop starts half-way along the closing straight, heading from the last corner to the first.
    EXPECT_LT(Vector3::Distance(s.PointAt(0.0f), Vector3{100.0f, 0.0f, 0.0f}), 0.5f);
    EXPECT_LT(Vector3::Distance(s.TangentAt(0.0f), Vector3{-1.0f, 0.0f, 0.0f}), 0.01f);
}

TEST(RoundedPolygon, OversizedCornersLeaveNoStraight) {
    RoundedPolygon tight;
    tight.Add(0, 0, 0, 80).Add(0, 100, 0, 80).Add(100, 100, 0, 80).Add(100, 0, 0, 80);
    // Two corners of 80 want 160 from a side of 100, so the result is about -60. The negative
    // value is how a caller can tell that corners collide.
    EXPECT_LT(tight.shortestStraight(), 0.0f);
}

TEST(RoundedPolygon, HeightsHoldAtEachCornerAndEaseBetween) {
    RoundedPolygon hill;
    hill.Add(0, 0, 0, 30).Add(0, 300, 12, 30).Add(300, 300, 12, 30).Add(300, 0, 0, 30);
    std::vector<Vector3> pts = hill.ControlPoints(10.0f);
    float lo = 1e9f, hi = -1e9f;
    for (const Vector3& p : pts) {
        lo = std::min(lo, p.y);
        hi = std::max(hi, p.y);
    }
    EXPECT_NEAR(lo, 0.0f, 0.01f);
    EXPECT_NEAR(hi, 12.0f, 0.01f);
    for (size_t i = 0; i < pts.size(); ++i) {
        const Vector3& a = pts[i];
        const Vector3& b = pts[(i + 1) % pts.size()];
        float run = Vector3::Distance({a.x, 0, a.z}, {b.x, 0, b.z});
        // The climb of 12 has 300 - 2 x 30 = 240 of straight to happen on, an average slope of
        // 0.05. The limit of 0.1 leaves room for a steeper middle but catches a sudden step.
        EXPECT_LT(std::fabs(b.y - a.y), run * 0.1f + 1e-3f) << i;
    }
}

}  // namespace
