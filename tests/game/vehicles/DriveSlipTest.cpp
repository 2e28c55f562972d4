#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/Rigidbody.h"
#include "game/vehicles/Wheels.h"
#include "tests/game/vehicles/DriveFixture.h"

namespace vehicletest {
namespace {

class DriveSlipTest : public DriveFixture {
protected:
    static int Emitting(const game::CarDrive& d) {
        int n = 0;
        for (const game::CarWheel& w : d.wheels)
            n += w.collider->GetComponent<game::Wheels>()->shouldEmit ? 1 : 0;
        return n;
    }
};

// The drive decides every step which wheels slip past its limits and whether the truck drifts.
TEST_F(DriveSlipTest, TheDriveMarksSlidingWheelsAndReportsTheDrift) {
    game::CarDrive* drive = nullptr;
    LoadGround();
    drive = &SpawnTruck(0);
    RunFrames(50);
    Write(*drive, 0.3f, 0.0f);
    ASSERT_TRUE(RunToSpeed(*drive, 30.0f));
    Write(*drive, 0.15f, 0.0f);
    RunFrames(30);
    EXPECT_FALSE(drive->drifting()) << "driving straight";
    EXPECT_EQ(Emitting(*drive), 0);

    // Thrown sideways: every tyre far past its sideways limit.
    eng::Rigidbody& body = BodyOf(*drive);
    bool drifted = false;
    int most = 0;
    for (int f = 0; f < 5; ++f) {
        body.SetVelocity(drive->transform().right() * 9.0f + drive->transform().forward() * 8.0f);
        RunFrames(1);
        drifted = drifted || drive->drifting();
        most = std::max(most, Emitting(*drive));
    }
    EXPECT_TRUE(drifted);
    EXPECT_EQ(most, 4);

    // Up in the air nothing slips.
    body.transform().SetPosition(body.transform().position() + eng::Vector3{0, 20.0f, 0});
    body.SetVelocity({9.0f, 0.0f, 0.0f});
    RunFrames(2);
    EXPECT_FALSE(drive->drifting());
    EXPECT_EQ(Emitting(*drive), 0);
}

}  // namespace
}  // namespace vehicletest
