/*
 * Holds the catalogue trucks to handling figures. Two tests let the scripted DriveTest component
 * run to its end and read its results or its JSON report; the other two spawn a truck per scene,
 * write its inputs directly and measure how it rests on a slope or lands after a ramp.
 */
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "game/vehicles/CarDrive.h"
#include "game/vehicles/DriveTest.h"
#include "tests/game/vehicles/DriveFixture.h"

namespace {

using game::CarDrive;
using game::DriveTest;
using eng::Quaternion;
using eng::Vector3;

constexpr int kTrucks = 6;

class DriveTargetsTest : public vehicletest::DriveFixture {
protected:
    // The scripted test drive on its own strip, run to the end.
    DriveTest& RunDriveTest(int trucks = kTrucks) {
        DriveTest* test = nullptr;
        LoadScene([&](eng::Scene&) {
            test = eng::GameObject::Create("DriveTest")->AddComponent<DriveTest>();
            for (int i = 0; i < trucks; ++i) test->trucks.push_back({"PlayerVehicles/Buggy" + std::to_string(i), ""});
        });
        // The cap of 40000 steps, 800 s at 0.02 s each, ends a run that never finishes, and the
        // check after it reports that.
        for (int i = 0; i < 40000 && !test->finished(); ++i) RunFrames(1);
        EXPECT_TRUE(test->finished());
        return *test;
    }
};

TEST_F(DriveTargetsTest, EveryTruckIsQuickStopsShortAndCornersFlat) {
    const DriveTest& test = RunDriveTest();
    ASSERT_EQ(test.results().size(), static_cast<size_t>(kTrucks));
    for (int i = 0; i < kTrucks; ++i) {
        const game::DriveTestResult& r = test.results()[static_cast<size_t>(i)];
        const float top = eng::Resources::Load("PlayerVehicles/Buggy" + std::to_string(i))->GetComponent<CarDrive>()->maxSpeed;
        EXPECT_GE(r.topSpeed, 0.9f * top) << r.name;
        EXPECT_LE(r.topSpeed, top + 1.0f) << r.name;
        // Without this lower bound a time of zero would pass the limit below.
        EXPECT_GT(r.zeroTo60, 0.0f) << r.name;
        EXPECT_LT(r.zeroTo60, 4.0f) << r.name;
        EXPECT_GT(r.zeroTo100, r.zeroTo60) << r.name;
        EXPECT_LT(r.zeroTo100, 9.0f) << r.name;
        EXPECT_GT(r.brake100To0, 0.0f) << r.name;
        EXPECT_LT(r.brake100To0, 60.0f) << r.name;
        EXPECT_GT(r.lateralG, 0.8f) << r.name;
        EXPECT_NEAR(r.circleSpeed, 40.0f, 4.0f) << r.name << " at full lock";
        EXPECT_FALSE(r.rolled) << r.name;
    }
}

TEST_F(DriveTargetsTest, TheSameRunGivesTheSameReport) {
    // The report is taken out as a string before the second run loads its own scene.
    const std::string first = RunDriveTest(2).ReportJson();
    const std::string second = RunDriveTest(2).ReportJson();
    EXPECT_EQ(first, second);
    EXPECT_NE(first.find("\"name\":\"PlayerVehicles/Buggy1\""), std::string::npos) << first;
}

TEST_F(DriveTargetsTest, WithTheBrakeHeldEveryTruckRestsOnATenDegreeSlope) {
    constexpr float kSlope = 10.0f;
    for (int i = 0; i < kTrucks; ++i)
        for (float yaw : {0.0f, 180.0f}) {
            CarDrive* d = nullptr;
            LoadScene([&](eng::Scene&) {
                BuildGround();
                test::rigs::BuildRamp({0.0f, 0.0f, 20.0f}, kSlope, 80.0f, 20.0f);
                // Tilt turns a point 40 m along the flat into one 40 m up the slope: about 6.9 m
                // high and 39.4 m further on in z. Yaw is applied inside the tilt, so the truck
                // lies flat on the slope facing up or down it.
                const Quaternion tilt = Quaternion::Euler(-kSlope, 0.0f, 0.0f);
                d = &SpawnTruck(i, Vector3{0.0f, 0.0f, 20.0f} + tilt * Vector3{0.0f, 0.0f, 40.0f},
                                tilt * Quaternion::Euler(0.0f, yaw, 0.0f));
                Write(*d, 0.0f, 1.0f);
            });
            RunFrames(150);
            // Three seconds of settling come first, so the 5 cm allowance covers creep over the
            // next ten seconds and not the drop onto the wheels.
            const Vector3 start = d->transform().position();
            RunFrames(500);
            EXPECT_LT(Vector3::Distance(start, d->transform().position()), 0.05f) << "truck " << i << " yaw " << yaw;
            EXPECT_FALSE(d->isReversing()) << "truck " << i;
        }
}

TEST_F(DriveTargetsTest, EveryTruckLandsAJumpOnItsWheels) {
    for (int i = 0; i < kTrucks; ++i) {
        CarDrive* d = nullptr;
        LoadScene([&](eng::Scene&) {
            BuildGround();
            test::rigs::BuildRamp({0.0f, 0.0f, 100.0f}, 15.0f, 12.0f, 10.0f);
            d = &SpawnTruck(i);
        });
        RunFrames(30);
        float airborne = 0.0f, lowestUp = 1.0f;
        bool landed = false;
        for (int step = 0; step < 500; ++step) {
            // Throttle is proportional to the missing speed: full at 65 km/h or less, 0.4 at 68.
            // It shuts for good once air time is counted. The steer pulls back to x = 0 and
            // reaches its 0.3 limit 1.5 m off.
            const float error = 70.0f - Kmh(*d);
            const float offset = d->transform().position().x;
            Write(*d, landed || airborne > 0.0f ? 0.0f : std::clamp(error * 0.2f, 0.0f, 1.0f), 0.0f,
                  std::clamp(-0.2f * offset, -0.3f, 0.3f));
            RunFrames(1);
            if (d->wheelsOnGround() == 0) airborne += 0.02f;
            // More than 0.3 s of air is needed first, so a short hop does not count as the
            // landing.
            if (airborne > 0.3f && d->wheelsOnGround() > 0) landed = true;
            // The y of the up vector is the cosine of the tilt: 0.6 is about 53 degrees and 0.95,
            // asked for at the end, about 18.
            if (landed) lowestUp = std::min(lowestUp, d->transform().up().y);
        }
        EXPECT_GT(airborne, 0.5f) << "truck " << i << " flew";
        EXPECT_TRUE(landed) << "truck " << i;
        EXPECT_GT(lowestUp, 0.6f) << "truck " << i << " stayed on its wheels";
        EXPECT_GT(d->transform().up().y, 0.95f) << "truck " << i;
        EXPECT_EQ(d->wheelsOnGround(), 4) << "truck " << i;
    }
}

}  // namespace
