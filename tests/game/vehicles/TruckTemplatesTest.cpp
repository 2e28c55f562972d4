/*
 * Checks the truck templates against the stats table without spawning a truck or running a frame.
 * Driving templates are loaded by path, and their drive, body, wheels, lights and gearing are
 * compared with the table row of the same index. A second test looks at the table alone: its top
 * speeds, the range of its bars and whether its rows differ.
 */
#include <string>

#include "content/trucks/TruckStats.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/physics/Rigidbody.h"
#include "engine/audio/AudioSource.h"
#include "game/vehicles/CarDamage.h"
#include "game/vehicles/CarDrive.h"
#include "tests/game/vehicles/DriveFixture.h"

namespace {

using content::TruckStats;
using game::CarDrive;
using game::VehicleLight;

class TruckTemplatesTest : public vehicletest::DriveFixture {};

TEST_F(TruckTemplatesTest, EveryDrivingTruckCarriesItsDriveWiredFromTheStatsTable) {
    struct Case {
        std::string name;
        int stats;
    };
    std::vector<Case> cases;
    for (int i = 0; i < 6; ++i) cases.push_back({"PlayerVehicles/Buggy" + std::to_string(i), i});
    // The AI trucks use the first four rows of the same table, so AI Buggy2 must match player
    // Buggy2 in speed, grip and mass.
    for (int i = 0; i < 4; ++i) cases.push_back({"AIVehicles/Buggy" + std::to_string(i), i});
    for (const Case& c : cases) {
        const eng::GameObject* t = eng::Resources::Load(c.name);
        // A missing template or drive ends the test here, since the checks below read through both
        // pointers.
        ASSERT_TRUE(t) << c.name;
        const auto* drive = t->GetComponent<CarDrive>();
        ASSERT_TRUE(drive) << c.name;
        const TruckStats& s = TruckStats::ForIndex(c.stats);
        EXPECT_FLOAT_EQ(drive->maxSpeed, s.topSpeed) << c.name;
        EXPECT_FLOAT_EQ(drive->grip, s.grip) << c.name;
        EXPECT_FLOAT_EQ(t->GetComponent<eng::Rigidbody>()->mass(), s.mass) << c.name;
        EXPECT_TRUE(t->GetComponent<game::CarDamage>()) << c.name;
        EXPECT_EQ(drive->externallyControlled, c.name.starts_with("AI")) << c.name << ": only the player's reads the devices";
        EXPECT_TRUE(drive->engineSound) << c.name;
        ASSERT_EQ(drive->wheels.size(), 4u) << c.name;
        for (const game::CarWheel& w : drive->wheels) {
            EXPECT_TRUE(w.collider && w.model) << c.name;
            EXPECT_TRUE(w.powered) << c.name;
        }
        EXPECT_TRUE(drive->frontLeftWheel()->steered && drive->frontRightWheel()->steered) << c.name;
        EXPECT_TRUE(drive->rearLeftWheel()->handbraked && !drive->rearLeftWheel()->steered) << c.name;
        ASSERT_EQ(drive->lights.size(), 2u) << c.name;
        EXPECT_EQ(drive->lights[0]->lightType, VehicleLight::LightType::Brake) << c.name;
        EXPECT_EQ(drive->lights[0]->gameObject().name(), "BrakeLights") << c.name;
        EXPECT_EQ(drive->lights[1]->lightType, VehicleLight::LightType::Reverse) << c.name;
        // Top gear runs out of revs just past the top speed.
        const float topGearSpeed = drive->engine.maxEngineRpm * 6.2831853f / 60.0f /
                                   drive->gearbox.RatioOf(drive->gearbox.gearCount()) *
                                   drive->frontLeftWheel()->collider->radius() * 3.6f;
        // Engine turns a minute become radians a second, are divided by the top gear's ratio, and
        // become km/h through the wheel radius and 3.6. For a top speed of 130 the result must lie
        // above 130 and below 156.
        EXPECT_GT(topGearSpeed, s.topSpeed) << c.name;
        EXPECT_LT(topGearSpeed, s.topSpeed * 1.2f) << c.name;
    }
    EXPECT_FALSE(eng::Resources::Load("GarageVehicles/Buggy0")->GetComponent<CarDrive>()) << "display trucks stand still";
}

TEST_F(TruckTemplatesTest, EachTruckHasItsOwnCharacterAndTheBarsSayIt) {
    for (int i = 0; i < TruckStats::kCount; ++i) {
        const TruckStats& s = TruckStats::ForIndex(i);
        // Ten km/h a step: index 0 gives 130 and index 5 gives 180.
        EXPECT_FLOAT_EQ(s.topSpeed, 130.0f + 10.0f * i) << "the player's top speeds by selection";
        for (float bar : {s.SpeedBar(), s.AccelerationBar(), s.HandlingBar(), s.WeightBar()}) {
            EXPECT_GE(bar, 0.0f) << i;
            EXPECT_LE(bar, 1.0f) << i;
        }
        // Stopping below i compares each pair once. Two trucks may share one or two of these
        // numbers, but not all three.
        for (int j = 0; j < i; ++j) {
            const TruckStats& o = TruckStats::ForIndex(j);
            EXPECT_FALSE(o.mass == s.mass && o.wheelTorque == s.wheelTorque && o.grip == s.grip) << i << " vs " << j;
        }
    }
    EXPECT_GT(TruckStats::ForIndex(5).SpeedBar(), TruckStats::ForIndex(0).SpeedBar());
    EXPECT_GT(TruckStats::ForIndex(4).WeightBar(), TruckStats::ForIndex(3).WeightBar());
}

}  // namespace
