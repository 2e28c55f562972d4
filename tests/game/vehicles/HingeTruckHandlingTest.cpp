/*
 * Drives the hinge-jointed trucks at speed and checks that they turn without spinning or rolling,
 * hold a line flat out and keep their steering knuckles on target. Spawn loads a fresh scene for
 * one truck; the test then brings it up to speed, either with pressed keys or by writing throttle
 * and steer on the controller, and gathers the worst value seen over a timed stretch. Heading and
 * Sideslip turn the truck's transform and velocity into the angles that are judged.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "content/trucks/TruckStats.h"
#include "engine/input/InputDriver.h"
#include "engine/math/Mathf.h"
#include "engine/physics/HingeJoint.h"
#include "game/vehicles/MonsterTruckController.h"
#include "game/vehicles/SteeringWheel.h"
#include "tests/game/vehicles/DriveFixture.h"

namespace {

using eng::KeyCode;
using eng::Vector3;
using game::MonsterTruckController;

// Seconds per frame, used to turn durations into frame counts: 1 s is 50 frames.
constexpr float kStep = 0.02f;

// The six hinge trucks at speed on a long flat, on the keyboard or on a written line.
class HingeTruckHandlingTest : public vehicletest::DriveFixture {
protected:
    // The steering wheel's input is a global that outlives the scene and is not among the settings
    // the base fixture resets, so a leftover value would steer a later test.
    ~HingeTruckHandlingTest() override { game::steeringWheel::input = 0.0f; }

    // The returned controller belongs to the scene loaded here, so a reference from an earlier
    // call must not be used after the next one. The 30 frames let the truck drop 0.3 m and settle.
    MonsterTruckController& Spawn(int index) {
        MonsterTruckController* c = nullptr;
        LoadScene([&](eng::Scene&) {
            BuildGround();
            c = eng::Instantiate(*eng::Resources::Load("HingeVehicles/Buggy" + std::to_string(index)),
                                 Vector3{0.0f, 0.3f, 0.0f}, eng::Quaternion::identity())
                    ->GetComponent<MonsterTruckController>();
        });
        RunFrames(30);
        return *c;
    }
    // Degrees from world forward, positive to the right. It wraps at 180, so two headings are
    // compared with DeltaAngle and not by subtraction.
    static float Heading(const MonsterTruckController& c) {
        return Vector3::SignedAngle(Vector3::forward(), c.transform().forward(), Vector3::up());
    }
    // Degrees between where the truck points and where it goes: a spin shows here first.
    static float Sideslip(const MonsterTruckController& c) {
        Vector3 v = c.rb->velocity();
        // Dropping the vertical part keeps suspension bounce from reading as slip. Below 2 m/s the
        // direction of travel means little, so the angle counts as zero.
        v.y = 0.0f;
        if (v.magnitude() < 2.0f) return 0.0f;
        return std::fabs(Vector3::SignedAngle(c.transform().forward(), v, Vector3::up()));
    }

    eng::InputDriver input;
};

TEST_F(HingeTruckHandlingTest, AFullKeyboardSteerAtSpeedTurnsTheTruckWithoutRollingOrSpinningIt) {
    for (int i = 0; i < content::TruckStats::kCount; ++i) {
        for (KeyCode key : {KeyCode::A, KeyCode::D}) {
            const float sense = key == KeyCode::D ? 1.0f : -1.0f;
            SCOPED_TRACE("truck " + std::to_string(i) + (key == KeyCode::D ? " right" : " left"));
            MonsterTruckController& c = Spawn(i);
            input.PressKey(KeyCode::W);
            for (int s = 0; s < 1000 && c.speed() < 0.85f * c.topSpeed(); ++s) RunFrames(1);
            ASSERT_GE(c.speed(), 0.85f * c.topSpeed()) << "up to speed on the keys";

            const float before = Heading(c);
            float fastestYaw = 0.0f, lowestUp = 1.0f, widestSlip = 0.0f;
            input.PressKey(key);
            for (int s = 0; s < static_cast<int>(1.0f / kStep); ++s) {
                RunFrames(1);
                // Projecting the spin on the truck's own up axis takes the yaw rate alone, leaving
                // out roll and pitch.
                fastestYaw = std::max(fastestYaw,
                                      std::fabs(Vector3::Dot(c.rb->angularVelocity(), c.transform().up())));
                lowestUp = std::min(lowestUp, c.transform().up().y);
                widestSlip = std::max(widestSlip, Sideslip(c));
            }
            // The sense makes both keys expect a positive turn: going left from 5 to -15 degrees
            // gives -20, times -1 is 20.
            const float turned = sense * eng::Mathf::DeltaAngle(before, Heading(c));
            EXPECT_GT(turned, 10.0f) << "it turns the way it is steered";
            EXPECT_LT(fastestYaw, 1.0f) << "rad/s: a turn, not a spin";
            EXPECT_LT(widestSlip, 12.0f) << "degrees: the tyres keep it pointing where it goes";
            EXPECT_GT(lowestUp, 0.95f) << "it leans no more than a few degrees";
            // The input driver belongs to the fixture and outlives each scene, so a key still down
            // would carry over to the next truck.
            input.ReleaseKey(key);
            input.ReleaseKey(KeyCode::W);
        }
    }
}

TEST_F(HingeTruckHandlingTest, EveryTruckHoldsALaneFlatOutAndReachesTheSpeedItsStatsGiveIt) {
    float slower = 0.0f;
    for (int i = 0; i < content::TruckStats::kCount; ++i) {
        SCOPED_TRACE("truck " + std::to_string(i));
        MonsterTruckController& c = Spawn(i);
        c.externallyControlled = true;
        c.throttle = 1.0f;
        float fastest = 0.0f, widest = 0.0f;
        // The steer answers both offset and heading: 1 m to the right and 3 degrees to the right
        // ask for -0.1 - 0.3 = -0.4, back towards the line.
        for (int s = 0; s < static_cast<int>(12.0f / kStep); ++s) {
            // A plain line-holder that asks the same at any speed: the truck narrows its own lock.
            c.steer = std::clamp(-0.1f * c.transform().position().x - 0.1f * Heading(c), -1.0f, 1.0f);
            RunFrames(1);
            fastest = std::max(fastest, c.speed());
            // The first two seconds are left out, so the launch does not count against the lane.
            if (s * kStep > 2.0f) widest = std::max(widest, std::fabs(c.transform().position().x));
        }
        EXPECT_LT(widest, 1.0f) << "m off the line, well inside a lane";
        EXPECT_GT(fastest, 0.9f * c.topSpeed()) << "flat out, not weaving off its pace";
        // Hinge trucks run slower than the wheel-collider trucks on the same stats, in the same order.
        EXPECT_GT(fastest, 0.5f * content::TruckStats::ForIndex(i).topSpeed);
        // Comparing with the truck before it requires top speeds to rise strictly with the index.
        EXPECT_GT(c.topSpeed(), slower);
        slower = c.topSpeed();
    }
}

TEST_F(HingeTruckHandlingTest, AtSpeedEveryKnuckleHoldsTheAngleItIsSteeredTo) {
    for (int i = 0; i < content::TruckStats::kCount; ++i) {
        SCOPED_TRACE("truck " + std::to_string(i));
        MonsterTruckController& c = Spawn(i);
        c.externallyControlled = true;
        c.throttle = 1.0f;
        for (int s = 0; s < 1000 && c.speed() < 0.85f * c.topSpeed(); ++s) RunFrames(1);
        c.steer = 0.5f;
        float worst = 0.0f;
        bool wrongWay = false;
        for (int s = 0; s < static_cast<int>(1.5f / kStep); ++s) {
            RunFrames(1);
            if (s * kStep < 0.5f) continue;  // the steer eases in
            for (size_t k = 0; k < 4; ++k) {
                // The aim is read afresh in each step, because the controller may still be moving
                // the spring's target.
                const float aim = c.steeringJoint[k]->spring().targetPosition;
                worst = std::max(worst, std::fabs(c.steeringJoint[k]->angle() - aim));
                // The first two joints are the front ones. Flipping the sign of the rear pair lets
                // one test cover both: a rear angle of -6 becomes 6 and passes, while zero counts
                // as wrong.
                wrongWay = wrongWay || c.steeringJoint[k]->angle() * (k < 2 ? 1.0f : -1.0f) <= 0.0f;
            }
        }
        EXPECT_FALSE(wrongWay) << "front knuckles into the turn, rear ones against it";
        EXPECT_LT(worst, 0.5f) << "degrees from the aim";
    }
}

}  // namespace
