#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "engine/physics/WheelCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/support/rigs/GroundRig.h"
#include "tests/support/rigs/WheelTruckRig.h"

using namespace eng;
using test::rigs::WheelTruck;

namespace {

class WheelGripTest : public test::PhysicsTest {};

// A tyre's grip is one budget for forward and sideways force together. Braked on a slope with
// grip 0.6, a truck holds on 25 degrees whichever way it faces; on 35 degrees it slides facing
// down the slope or across it, and facing diagonally too: there neither the forward nor the
// sideways share alone is past the grip, but the two together are.
TEST_F(WheelGripTest, BrakedTyresShareOneGripBudgetBetweenForwardAndSideways) {
    struct Case {
        float slope, yaw;
        bool holds;
    };
    const Case cases[] = {
        {25.0f, 0.0f, true},  {25.0f, 45.0f, true},  {25.0f, 90.0f, true},
        {35.0f, 0.0f, false}, {35.0f, 45.0f, false}, {35.0f, 90.0f, false},
    };
    for (const Case& c : cases) {
        const Quaternion tilt = Quaternion::Euler(-c.slope, 0.0f, 0.0f);
        const Vector3 foot{0.0f, 0.0f, -30.0f};
        const Vector3 middle = foot + tilt * Vector3::forward() * 30.0f;
        WheelTruck truck;
        LoadScene([&](Scene&) {
            test::rigs::BuildFlatGround(200.0f, 200.0f);
            test::rigs::BuildRamp(foot, c.slope, 60.0f, 60.0f);
            truck = test::rigs::BuildWheelTruck({.position = middle + tilt * Vector3::up() * 0.42f});
            truck.root->transform().SetRotation(tilt * Quaternion::Euler(0.0f, c.yaw, 0.0f));
        });
        for (WheelCollider* w : truck.wheels) {
            WheelFrictionCurve forward = w->forwardFriction(), sideways = w->sidewaysFriction();
            forward.stiffness = sideways.stiffness = 0.6f;
            w->SetForwardFriction(forward);
            w->SetSidewaysFriction(sideways);
        }
        truck.SetBrakeTorque(5000.0f, 5000.0f);
        RunSeconds(1.0);
        const Vector3 parked = truck.root->transform().position();
        RunSeconds(4.0);
        const float moved = Vector3::Distance(parked, truck.root->transform().position());
        if (c.holds)
            EXPECT_LT(moved, 0.05f) << c.slope << " facing " << c.yaw;
        else
            EXPECT_GT(moved, 3.0f) << c.slope << " facing " << c.yaw;
    }
}

// Grip per newton falls a little as a tyre's load rises above what it carries at rest. A truck
// sliding sideways and pressed down with once or twice its weight again stops in more than a half
// or a third of the distance it needs unpressed, but not much more.
TEST_F(WheelGripTest, ATyrePressedHarderGripsALittleLessPerNewton) {
    auto slide = [&](float extraWeights) {
        WheelTruck truck;
        LoadScene([&](Scene&) {
            test::rigs::BuildFlatGround(200.0f, 200.0f);
            truck = test::rigs::BuildWheelTruck({.position = {0.0f, 0.4f, 0.0f}});
        });
        // Centred at the height the tyres push at, so the slide itself shifts no load.
        truck.body->SetCenterOfMass({0.0f, WheelTruck::kWheelTop, 0.0f});
        auto press = [&] {
            truck.body->AddForce({0.0f, -extraWeights * truck.body->mass() * 9.81f, 0.0f});
            RunFrames(1);
        };
        for (int i = 0; i < 50; ++i) press();
        const float start = truck.body->worldCenterOfMass().x;
        truck.body->SetVelocity({6.0f, 0.0f, 0.0f});
        for (int i = 0; i < 200; ++i) press();
        EXPECT_LT(truck.body->velocity().magnitude(), 0.01f);
        return truck.body->worldCenterOfMass().x - start;
    };
    const float free = slide(0.0f);
    for (const float extra : {1.0f, 2.0f}) {
        // Without any load sensitivity this ratio is 1 (a little under: the last bit is held).
        const float ratio = slide(extra) * (1.0f + extra) / free;
        EXPECT_GT(ratio, 1.05f) << extra;
        EXPECT_LT(ratio, 1.25f) << extra;
    }
}

}  // namespace
