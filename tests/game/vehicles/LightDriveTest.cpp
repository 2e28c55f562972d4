/*
 * Drives a small wheel truck on flat ground to check its control lock, speed units, nitro charge
 * and brakes. The tests get a settled truck, write the pedals straight into its fields, run
 * physics frames and read the result back. Fifty frames make one second, which is how the rates
 * turn into expected numbers. Speeds are mostly compared in km/h through one helper, because the
 * truck reports them in a unit that can be switched.
 */
#include <cmath>

#include "engine/core/GameObject.h"
#include "game/vehicles/LightDrive.h"
#include "tests/game/vehicles/DriveFixture.h"
#include "tests/support/rigs/WheelTruckRig.h"

namespace {

using game::LightDrive;
using eng::Vector3;

class LightDriveTest : public vehicletest::DriveFixture {
protected:
    // Loads a new scene at each call and gives the truck 50 frames to come to rest. The reference
    // points into that scene, so it must not be used after the next call.
    LightDrive& Truck() {
        LightDrive* d = nullptr;
        LoadScene([&](eng::Scene&) {
            BuildGround();
            test::rigs::WheelTruck t = test::rigs::BuildWheelTruck({.position = {0.0f, 1.0f, 0.0f}});
            d = t.root->AddComponent<LightDrive>();
            for (eng::WheelCollider* w : t.wheels) d->wheels.emplace_back(w);
            eng::GameObject* lamps = eng::GameObject::Create("BrakeLights", &t.root->transform());
            d->brakeLightGroup = lamps;
            d->canBeControlled = true;
            d->motorTorque = 5000.0f;  // what the small rig's tyres can put down
        });
        RunFrames(50);
        return *d;
    }
    static float Kph(const LightDrive& d) {
        // A reading of 10 in MPH comes back as 16.09.
        return d.speedUnit == LightDrive::SpeedUnit::KPH ? d.speed() : d.speed() * 1.609344f;
    }
    static void Write(LightDrive& d, float throttle, float brake, float steer = 0.0f) {
        d.throttle = throttle;
        d.brake = brake;
        d.steer = steer;
    }
};

TEST_F(LightDriveTest, ATruckThatCannotBeControlledStaysPutUnderFullThrottle) {
    LightDrive& d = Truck();
    d.canBeControlled = false;
    const Vector3 start = d.transform().position();
    Write(d, 1.0f, 0.0f);
    d.usingNitro = true;
    RunFrames(200);
    EXPECT_LT(Vector3::Distance(start, d.transform().position()), 0.05f);
    // The pedals still hold full throttle, so this flag alone sets the truck moving and shows that
    // only the lock held it.
    d.canBeControlled = true;
    RunFrames(100);
    EXPECT_GT(Kph(d), 15.0f);
}

TEST_F(LightDriveTest, SpeedIsInItsOwnUnitWithItsName) {
    LightDrive& d = Truck();
    Write(d, 1.0f, 0.0f);
    RunFrames(150);
    // No frame runs between the two readings, so they measure the same motion and differ by the
    // unit alone.
    d.speedUnit = LightDrive::SpeedUnit::KPH;
    const float kph = d.speed();
    d.speedUnit = LightDrive::SpeedUnit::MPH;
    EXPECT_GT(kph, 10.0f);
    EXPECT_NEAR(d.speed(), kph / 1.609344f, 1e-3f);
    EXPECT_NEAR(d.topSpeed(), d.maxSpeed, 1e-3f) << "in its own unit";
    EXPECT_STREQ(d.speedUnitName(), "MPH");
    d.speedUnit = LightDrive::SpeedUnit::KPH;
    EXPECT_STREQ(d.speedUnitName(), "KPH");
    EXPECT_EQ(static_cast<int>(LightDrive::SpeedUnit::MPH), 0);
    EXPECT_EQ(static_cast<int>(LightDrive::SpeedUnit::KPH), 1);
}

TEST_F(LightDriveTest, NitroBurnsItsChargeWhileThrottlingAndRefillsWhenLetGo) {
    LightDrive& d = Truck();
    Write(d, 1.0f, 0.0f);
    d.usingNitro = true;
    RunFrames(50);  // one second of burning
    EXPECT_TRUE(d.nitroBurning());
    EXPECT_NEAR(d.nitroCapacity, 1.0f - d.nitroDepletionRate, 0.02f);
    d.throttle = 0.0f;  // asked for but not throttling: neither burns nor refills
    RunFrames(25);
    EXPECT_FALSE(d.nitroBurning());
    EXPECT_NEAR(d.nitroCapacity, 1.0f - d.nitroDepletionRate, 0.02f);
    d.usingNitro = false;
    RunFrames(50);
    EXPECT_NEAR(d.nitroCapacity, 1.0f - d.nitroDepletionRate + d.nitroRegenerationRate, 0.02f);

    d.nitroCapacity = 0.0f;  // empty: asking for it does nothing
    d.usingNitro = true;
    d.throttle = 1.0f;
    RunFrames(5);
    EXPECT_FALSE(d.nitroBurning());
    EXPECT_EQ(d.nitroCapacity, 0.0f);
}

TEST_F(LightDriveTest, NitroPullsHarderAndPastTheTopSpeed) {
    float with = 0.0f, without = 0.0f;
    for (bool nitro : {false, true}) {
        LightDrive& d = Truck();
        d.maxSpeed = 60.0f;
        // Without depletion the nitro lasts all 750 frames, fifteen seconds, long enough for the
        // speed to level off.
        d.nitroDepletionRate = 0.0f;
        d.usingNitro = nitro;
        Write(d, 1.0f, 0.0f);
        RunFrames(750);
        (nitro ? with : without) = Kph(d);
        // With nitro the speed has to exceed 73 (at least 58 without it, plus 15), so topSpeed()
        // itself must rise above the 60 set here for this to hold.
        EXPECT_LE(Kph(d), d.topSpeed() + 1.0f);
    }
    EXPECT_NEAR(without, 60.0f, 2.0f);
    EXPECT_GT(with, without + 15.0f);
}

TEST_F(LightDriveTest, BrakeWinsAndLightsTheBrakeLamps) {
    LightDrive& d = Truck();
    Write(d, 1.0f, 0.0f);
    RunFrames(150);
    EXPECT_FALSE(d.brakeLightGroup->activeSelf());
    const float before = Kph(d);
    EXPECT_GT(before, 30.0f);
    // Full throttle stays on, so the speed lost in this second, over 12 km/h, shows the brake
    // overriding it.
    Write(d, 1.0f, 1.0f);
    RunFrames(50);
    EXPECT_LT(Kph(d), before - 12.0f);
    EXPECT_TRUE(d.brakeLightGroup->activeSelf());
    EXPECT_FALSE(d.onPenaltySurface);
}

}  // namespace
