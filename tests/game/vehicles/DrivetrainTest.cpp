/*
 * Exercises the engine's torque and the gearbox's shifting as plain objects, with no scene or
 * physics. Expected values are built from the objects' own fields, so they follow the tuning. The
 * shifting test runs one gearbox through a sequence, where gear and shift timer carry over from
 * one Update to the next.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/vehicles/DriveEngine.h"
#include "game/vehicles/Gearbox.h"

namespace {

using game::DriveEngine;
using game::Gearbox;

TEST(DriveEngineTest, TheCurvePeaksWhereItSaysAndTheLimiterCutsTheDrive) {
    const DriveEngine e;
    struct Case {
        float rpm, throttle;
        float want;
    };
    // The half-throttle case mixes drive and engine braking: with a torque of 400, a brake of 100
    // and the peak at half the top speed it wants 200 - 25 = 175.
    const Case cases[] = {
        {e.peakTorqueRpm, 1.0f, e.maxEngineTorque},
        {e.idleRpm, 1.0f, e.maxEngineTorque * e.idleTorqueFraction},
        {e.peakTorqueRpm, 0.5f, e.maxEngineTorque * 0.5f - 0.5f * e.engineBrakeTorque * e.peakTorqueRpm / e.maxEngineRpm},
        {e.maxEngineRpm, 1.0f, 0.0f},                  // the limiter
        {e.maxEngineRpm, 0.0f, -e.engineBrakeTorque},  // throttle shut: engine braking
        {0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(e.Torque(c.rpm, c.throttle), c.want, 1e-2f) << c.rpm << " rpm " << c.throttle;
    for (float rpm = e.idleRpm; rpm < e.maxEngineRpm; rpm += 100.0f) {
        EXPECT_LE(e.TorqueCurve(rpm), 1.0f + 1e-6f) << rpm;
        EXPECT_GE(e.TorqueCurve(rpm), std::min(e.idleTorqueFraction, e.limiterTorqueFraction) - 1e-6f) << rpm;
    }
}

TEST(GearboxTest, ShiftsUpAndDownAtItsEngineSpeedsWithTheClutchOpenInBetween) {
    Gearbox g;
    const float shift = g.shiftTime;
    // Turns an engine speed back into the spin that causes it in that gear: at a ratio of 10, 3000
    // rpm needs about 31.4 rad/s.
    auto spinFor = [&](float rpm, int gear) { return rpm / (g.RatioOf(gear) * 60.0f / 6.2831853f); };
    g.Update(spinFor(g.upshiftRpm - 100.0f, 1), 0.02f);
    EXPECT_EQ(g.gear, 1);
    g.Update(spinFor(g.upshiftRpm + 100.0f, 1), 0.02f);
    EXPECT_EQ(g.gear, 2);
    EXPECT_TRUE(g.shifting());
    g.Update(spinFor(100.0f, 2), shift * 0.5f);  // no new shift while one is under way
    EXPECT_EQ(g.gear, 2);
    g.Update(spinFor(100.0f, 2), shift);
    g.Update(spinFor(g.downshiftRpm - 100.0f, 2), 0.02f);
    EXPECT_EQ(g.gear, 1);

    g.gear = g.gearCount();
    // Clearing the timer matters: with a shift still open the gear would hold for that reason and
    // prove nothing about the top.
    g.shiftTimer = 0.0f;
    g.Update(spinFor(g.upshiftRpm * 1.5f, g.gearCount()), 0.02f);
    EXPECT_EQ(g.gear, g.gearCount()) << "no gear above the top";
    g.SelectReverse();
    EXPECT_LT(g.ratio(), 0.0f);
    g.shiftTimer = 0.0f;
    g.Update(spinFor(100.0f, 1), 0.02f);
    EXPECT_EQ(g.gear, -1) << "reverse stays until the drive selects forward";
}

TEST(GearboxTest, SpreadFallsGeometricallyFromFirstToTop) {
    const auto r = Gearbox::Spread(5, 3.0f, 1.0f);
    ASSERT_EQ(r.size(), 5u);
    EXPECT_FLOAT_EQ(r.front(), 3.0f);
    EXPECT_FLOAT_EQ(r.back(), 1.0f);
    // Neighbouring gears keep one quotient, here about 0.76: 3, 2.28, 1.73, 1.32, 1.
    for (size_t i = 1; i + 1 < r.size(); ++i) EXPECT_NEAR(r[i] / r[i - 1], r[i + 1] / r[i], 1e-4f);
    EXPECT_EQ(Gearbox::Spread(1, 3.0f, 1.0f).size(), 1u);
}

}  // namespace
