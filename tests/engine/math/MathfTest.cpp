/*
 * Exercises scalar maths: rounding, clamping, interpolation, angles, wrapping, damping, noise and
 * powers of two. Tables pair inputs with expected results wherever a single call settles the
 * matter. The damping tests call the function step by step instead, because its state lives in a
 * velocity that the caller passes by reference and each call updates. Those tests also hold the
 * Vector3 form to the same rule for stopping on the target.
 */
#include "engine/math/Mathf.h"

#include "engine/math/Vector3.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace eng {
namespace {

TEST(MathfRound, HalfGoesToEven) {
    struct Case {
        float in;
        float out;
    };
    // Ties go to the even neighbour. 0.49999997 is the largest float below 0.5, and adding 0.5 to
    // it rounds to 1, so floor(x + 0.5) would fail on it. At 8388609, which is 2^23 + 1, floats
    // are one apart, and adding 0.5 would move the value to 8388610.
    const Case cases[] = {{2.5f, 2},        {3.5f, 4},
                          {-2.5f, -2},      {-3.5f, -4},
                          {0.5f, 0},        {1.5f, 2},
                          {-0.5f, 0},       {2.4f, 2},
                          {2.6f, 3},        {-2.6f, -3},
                          {0.49999997f, 0}, {7.0f, 7},
                          {1e9f, 1e9f},     {8388609.0f, 8388609.0f}};
    for (const auto& c : cases) {
        // Zero and negative zero compare equal, so the sign of the result for -0.5 is left open.
        EXPECT_EQ(Mathf::Round(c.in), c.out) << c.in;
        EXPECT_EQ(Mathf::RoundToInt(c.in), static_cast<int>(c.out)) << c.in;
    }
    // Values beyond the int range stop at its ends and NaN gives 0. A plain cast of such floats to
    // int is undefined in C++.
    EXPECT_EQ(Mathf::RoundToInt(1e20f), INT_MAX);
    EXPECT_EQ(Mathf::RoundToInt(-1e20f), INT_MIN);
    EXPECT_EQ(Mathf::RoundToInt(NAN), 0);
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
    EXPECT_EQ(Mathf::CeilToInt(1.01f), 2);
}

TEST(MathfScalars, SignClampAndApproximately) {
    // Zero counts as positive, so the result here is 1 and not 0.
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-3.0f), -1.0f);
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::Clamp(-1.5f, -1.0f, 1.0f), -1.0f);
    EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.0001f));
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));  // relative to size
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
    // The tolerance shrinks along with the values, so this is no test for "almost zero": even
    // 1e-30 differs from 0.
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
    EXPECT_EQ(Mathf::InverseLerp(10, 20, 15), 0.5f);
    // A range of no width gives 0 instead of dividing by zero.
    EXPECT_EQ(Mathf::InverseLerp(10, 10, 15), 0.0f);
    EXPECT_EQ(Mathf::Lerp(0, 10, 1.5f), 10.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(0, 10, 1.5f), 15.0f);
    EXPECT_EQ(Mathf::Max({3.0f, 9.0f, -1.0f}), 9.0f);
    EXPECT_EQ(Mathf::Min({3.0f, 9.0f, -1.0f}), -1.0f);
    EXPECT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5.0f);
    EXPECT_EQ(Mathf::SmoothStep(0, 10, 2.0f), 10.0f);
}

TEST(MathfAngles, DeltaAngleIsTheShortWayRound) {
    struct Case {
        float current, target, delta;
    };
    // Whole turns drop out, and exactly half a turn counts as +180. From 0 to -190 the short way
    // is 170, because -190 and 170 are the same heading.
    const Case cases[] = {{0, 90, 90},   {0, 270, -90}, {350, 10, 20}, {10, 350, -20},
                          {0, 180, 180}, {720, 30, 30}, {-30, 30, 60}, {0, -190, 170}};
    for (const auto& c : cases) EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.delta, 1e-4f);
}

TEST(MathfAngles, LerpAndMoveTowardsAngleCrossTheSeam) {
    // The result is not wrapped into [0, 360): 350 plus half of the 20 degrees gives 360.
    EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360.0f, 1e-4f);
    EXPECT_NEAR(Mathf::LerpAngle(10, 350, 0.5f), 0.0f, 1e-4f);
    EXPECT_NEAR(Mathf::LerpAngle(0, 90, 2.0f), 90.0f, 1e-4f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355.0f, 1e-4f);
    // When the step covers the whole gap, the target comes back as it was passed in, 10 and not
    // 370.
    EXPECT_EQ(Mathf::MoveTowardsAngle(350, 10, 50), 10.0f);
    EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
    EXPECT_EQ(Mathf::MoveTowards(0, -10, 3), -3.0f);
    EXPECT_EQ(Mathf::MoveTowards(0, 1, 3), 1.0f);
}

TEST(MathfWrap, RepeatIsARealModuloAndPingPongBounces) {
    struct Case {
        float t, length, repeat, pingPong;
    };
    // Repeat rounds the quotient down: for -1 in 3 it gives -1 + 3 = 2, where fmod would give -1.
    // PingPong repeats every 2 * length: 4 in 3 is one past the top and comes back to 2. At t =
    // length the first is back at 0 while the second is at its peak.
    const Case cases[] = {{0, 3, 0, 0},  {1, 3, 1, 1},          {3, 3, 0, 3},  {4, 3, 1, 2},
                          {-1, 3, 2, 1}, {7.5f, 3, 1.5f, 1.5f}, {-4, 3, 2, 2}, {6, 3, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_NEAR(Mathf::Repeat(c.t, c.length), c.repeat, 1e-5f) << c.t;
        EXPECT_NEAR(Mathf::PingPong(c.t, c.length), c.pingPong, 1e-5f) << c.t;
    }
}

TEST(MathfSmoothDamp, ConvergesWithoutOvershootAndRespectsMaxSpeed) {
    float x = 0, vel = 0;
    float prev = x;
    for (int i = 0; i < 500; ++i) {
        // The same vel goes into each call, since it carries the speed from one step to the next.
        // 500 steps of 0.02 make 10 seconds, twenty times the smoothing time.
        x = Mathf::SmoothDamp(x, 10, vel, 0.5f, Mathf::Infinity, 0.02f);
        EXPECT_GE(x, prev);
        EXPECT_LE(x, 10.0f);
        prev = x;
    }
    EXPECT_NEAR(x, 10.0f, 1e-3f);
    // Roughly reaches the target in smoothTime-scale, not instantly.
    float y = 0, vy = 0;
    y = Mathf::SmoothDamp(y, 10, vy, 0.5f, Mathf::Infinity, 0.02f);
    EXPECT_GT(y, 0.0f);
    EXPECT_LT(y, 1.0f);
    float z = 0, vz = 0;
    // The target is far off for a smoothing time of 0.1, so the limit of 2 is what holds the speed
    // down.
    for (int i = 0; i < 10; ++i) z = Mathf::SmoothDamp(z, 100, vz, 0.1f, 2.0f, 0.02f);
    EXPECT_LE(vz, 2.0f + 1e-4f);
    // Zero time step changes nothing.
    float w = 3, vw = 1;
    EXPECT_EQ(Mathf::SmoothDamp(w, 10, vw, 0.3f, 100, 0), 3.0f);
}

TEST(MathfSmoothDamp, AStartingVelocityThatWouldCarryPastTheTargetStopsOnIt) {
    struct Case {
        float from, to, velocity;
        bool stopsOnTarget;
    };
    // Velocity is signed along the axis, not towards the target. At 100 per second a step of 0.02
    // could cover 2 units, past a target 1 away; at 10 it covers at most 0.2.
    const Case cases[] = {
        {0.0f, 1.0f, 100.0f, true},    // rushing up past the target
        {1.0f, 0.0f, -100.0f, true},   // rushing down past it
        {0.0f, 1.0f, -100.0f, false},  // rushing away: carried further off, not snapped
        {0.0f, 1.0f, 10.0f, false},    // closing in without reaching it this step
        {1.0f, 0.0f, -10.0f, false},
    };
    for (const Case& c : cases) {
        float v = c.velocity;
        const float x = Mathf::SmoothDamp(c.from, c.to, v, 0.5f, Mathf::Infinity, 0.02f);
        if (c.stopsOnTarget) {
            EXPECT_EQ(x, c.to) << c.from << " -> " << c.to << " at " << c.velocity;
            // Leftover speed would push the next step off the target again, so it has to be
            // cleared along with the stop.
            EXPECT_EQ(v, 0.0f);
            continue;
        }
        // Opposite signs mean heading away: (1 - 0) * -100 is below zero.
        const bool away = (c.to - c.from) * c.velocity < 0.0f;
        if (away) {
            EXPECT_GT(std::fabs(x - c.to), std::fabs(c.from - c.to)) << c.from << " -> " << c.to;
        } else {
            EXPECT_GT(std::fabs(x - c.from), 0.0f);
            EXPECT_LT(std::fabs(x - c.from), std::fabs(c.to - c.from)) << c.from << " -> " << c.to;
        }
        EXPECT_GT(v * c.velocity, 0.0f);  // it keeps its heading
    }
    // Launched at the target, it reaches it and stays, never passing it.
    float x = 0.0f, v = 30.0f;
    for (int i = 0; i < 100; ++i) {
        x = Mathf::SmoothDamp(x, 1.0f, v, 0.5f, Mathf::Infinity, 0.02f);
        EXPECT_LE(x, 1.0f);
    }
    EXPECT_EQ(x, 1.0f);

    Vector3 p, pv(100.0f, 0.0f, 0.0f);
    EXPECT_EQ(Vector3::SmoothDamp(p, {1.0f, 0.0f, 0.0f}, pv, 0.5f, Mathf::Infinity, 0.02f),
              Vector3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(pv, Vector3::zero());
    Vector3 q, qv(-100.0f, 0.0f, 0.0f);
    EXPECT_LT(Vector3::SmoothDamp(q, {1.0f, 0.0f, 0.0f}, qv, 0.5f, Mathf::Infinity, 0.02f).x, 0.0f);
}

TEST(MathfPerlinNoise, StaysInRangeIsDeterministicAndVaries) {
    // Starting each bound at the opposite end of the range lets the first sample replace both.
    float lo = 1, hi = 0;
    for (int i = 0; i < 200; ++i) {
        for (int j = 0; j < 50; ++j) {
            // Uneven steps spread the samples across the lattice cells. Whole coordinates would
            // give 0.5 each time and show no range.
            float x = i * 0.173f - 13.0f, y = j * 0.311f + 1000.0f;
            float n = Mathf::PerlinNoise(x, y);
            // ASSERT ends the test at the first bad sample, where EXPECT could report thousands.
            ASSERT_GE(n, 0.0f);
            ASSERT_LE(n, 1.0f);
            ASSERT_EQ(n, Mathf::PerlinNoise(x, y));
            lo = std::fmin(lo, n);
            hi = std::fmax(hi, n);
        }
    }
    // It actually varies over a good part of the range.
    EXPECT_LT(lo, 0.25f);
    EXPECT_GT(hi, 0.75f);
    // Smooth: nearby samples are close.
    EXPECT_NEAR(Mathf::PerlinNoise(3.3f, 4.4f), Mathf::PerlinNoise(3.301f, 4.4f), 0.01f);
    // Lattice points sit at the midpoint; huge and non-finite inputs stay in range.
    EXPECT_FLOAT_EQ(Mathf::PerlinNoise(5, 7), 0.5f);
    float big = Mathf::PerlinNoise(1e30f, -1e30f);
    EXPECT_GE(big, 0.0f);
    EXPECT_LE(big, 1.0f);
    EXPECT_EQ(Mathf::PerlinNoise(NAN, 1), 0.5f);
}

TEST(MathfPowersOfTwo, DetectAndRoundUp) {
    for (int v : {1, 2, 4, 1024, 1 << 30}) EXPECT_TRUE(Mathf::IsPowerOfTwo(v)) << v;
    for (int v : {0, -4, 3, 6, 1023}) EXPECT_FALSE(Mathf::IsPowerOfTwo(v)) << v;
    struct Case {
        int in, out;
    };
    // Powers of two stay as they are, and 0 goes up to 1. Above INT_MAX the next power is 2^31,
    // which an int cannot hold, so the result is 0 and callers have to allow for it.
    const Case cases[] = {{0, 1},      {1, 1}, {2, 2}, {3, 4}, {5, 8}, {1000, 1024}, {1 << 30, 1 << 30},
                          {INT_MAX, 0}};
    for (const auto& c : cases) EXPECT_EQ(Mathf::NextPowerOfTwo(c.in), c.out) << c.in;
    EXPECT_EQ(Mathf::ClosestPowerOfTwo(5), 4);
    EXPECT_EQ(Mathf::ClosestPowerOfTwo(7), 8);
}

}  // namespace
}  // namespace eng
