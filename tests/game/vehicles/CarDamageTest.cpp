/*
 * Runs trucks into a wall, drops them and damages them directly to pin down how much health is
 * lost. The wall tests share one helper that builds a new scene for each run, so results from
 * different settings can be compared.
 */
#include "engine/core/GameObject.h"
#include "game/vehicles/CarDamage.h"
#include "game/vehicles/CarDrive.h"
#include "tests/game/vehicles/DriveFixture.h"

namespace {

using game::CarDamage;
using game::CarDrive;

class CarDamageTest : public vehicletest::DriveFixture {
protected:
    // Health a truck has left after hitting a wall head-on at about kmh.
    float HealthAfterHittingAWall(float kmh, bool damageEnabled, bool derby) {
        CarDrive* d = nullptr;
        LoadScene([&](eng::Scene&) {
            BuildGround();
            BuildWall({0.0f, 2.0f, 80.0f}, {40.0f, 4.0f, 2.0f});
            d = &SpawnTruck(0);
        });
        d->damageEnabled = damageEnabled;
        // Set on every run because it is a static setting that outlives the scene.
        game::VehicleDriveSettings::overrideBehaviour = derby;
        // Gives up after 600 frames if the truck never gets near the wall. Past z = 70 the
        // throttle is cut and it rolls into the wall.
        for (int i = 0; i < 600 && d->transform().position().z < 70.0f; ++i) {
            Write(*d, Kmh(*d) < kmh ? 1.0f : 0.0f, 0.0f);  // held near the speed up to the wall
            RunFrames(1);
        }
        Write(*d, 0.0f, 0.0f);
        RunFrames(200);
        return d->GetComponent<CarDamage>()->health;
    }
};

TEST_F(CarDamageTest, KnocksTakeHealthOnlyWhileDamageIsOn) {
    const float normal = HealthAfterHittingAWall(50.0f, true, false);
    EXPECT_LT(normal, 90.0f);
    EXPECT_GT(normal, 0.0f);
    EXPECT_FLOAT_EQ(HealthAfterHittingAWall(50.0f, false, false), 100.0f) << "shielded";
    const float derby = HealthAfterHittingAWall(50.0f, true, true);
    // A normal loss of 20 must become 40, give or take 0.5.
    EXPECT_NEAR(100.0f - derby, 2.0f * (100.0f - normal), 0.5f) << "the derby doubles it";
}

TEST_F(CarDamageTest, DrivingLandingAndGentleTapsCostNothing) {
    CarDrive* d = nullptr;
    LoadScene([&](eng::Scene&) {
        BuildGround();
        d = &SpawnTruck(0, {0.0f, 6.0f, 0.0f});  // dropped from a height onto its wheels
    });
    Write(*d, 1.0f, 0.0f, 0.5f);
    RunFrames(300);
    EXPECT_FLOAT_EQ(d->GetComponent<CarDamage>()->health, 100.0f);
    EXPECT_FLOAT_EQ(HealthAfterHittingAWall(12.0f, true, false), 100.0f);
}

TEST_F(CarDamageTest, HealthNeverGoesBelowNothing) {
    LoadGround();
    CarDrive& d = SpawnTruck(0);
    auto* damage = d.GetComponent<CarDamage>();
    EXPECT_FLOAT_EQ(damage->TakeDamage(70.0f), 70.0f);
    // Returns the health really taken: 100 falls to 30, so the second 70 can take only 30.
    EXPECT_FLOAT_EQ(damage->TakeDamage(70.0f), 30.0f);
    EXPECT_FLOAT_EQ(damage->health, 0.0f);
    EXPECT_TRUE(damage->isWrecked());
    damage->Repair();
    EXPECT_FLOAT_EQ(damage->health, damage->maxHealth);
}

}  // namespace
