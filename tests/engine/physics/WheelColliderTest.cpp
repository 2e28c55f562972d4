/*
 * Runs a four-wheeled truck on flat ground, on a ramp and in the air and compares its springs,
 * grip, brakes, steering and wheel spin with hand-worked physics. Truck loads a fresh scene and
 * hands back the body, root and wheels; the tests then set torques or steering, step the
 * simulation and read the wheels through GetGroundHit, rpm and GetWorldPose. Cruise closes the
 * loop by correcting motor torque before each step. Many expected numbers rest on the default
 * truck: 1,500 kg, 0.45 m wheels, a 2.6 m wheelbase and a resting height of 0.4 m.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/physics/WheelCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/support/rigs/GroundRig.h"
#include "tests/support/rigs/WheelTruckRig.h"

using namespace eng;
using test::rigs::WheelTruck;
using test::rigs::WheelTruckPlan;

namespace {

class WheelColliderTest : public test::PhysicsTest {
protected:
    WheelTruck Truck(WheelTruckPlan plan = {}) {
        WheelTruck truck;
        LoadScene([&](Scene&) {
            test::rigs::BuildFlatGround(600.0f, 600.0f);
            truck = test::rigs::BuildWheelTruck(plan);
        });
        return truck;
    }
    float ForwardSpeed(const WheelTruck& t) const {
        return Vector3::Dot(t.body->velocity(), t.root->transform().forward());
    }
    // Holds a forward speed with the motors, one step at a time.
    void Cruise(const WheelTruck& t, float speed, int steps, const std::function<void()>& each = {}) {
        for (int i = 0; i < steps; ++i) {
            // A proportional controller: 400 N m for each m/s of error, limited to 800, so full
            // torque applies until the speed is within 2 m/s. Aiming for 12 from rest gives 4,800,
            // cut to 800; at 11 it gives 400. The last torque stays set after the loop, so a
            // caller that wants to brake or coast must clear it.
            t.SetMotorTorque(std::clamp((speed - ForwardSpeed(t)) * 400.0f, -800.0f, 800.0f));
            RunFrames(1);
            if (each) each();
        }
    }
    static float SidewaysSlip(const WheelCollider& w) {
        WheelHit hit;
        // A wheel off the ground counts as no slip.
        return w.GetGroundHit(hit) ? hit.sidewaysSlip : 0.0f;
    }
};

// Least-squares circle through points in the ground plane; returns the radius.
float FitCircle(const std::vector<Vector3>& points) {
    // Writes the circle as x^2 + z^2 + Dx + Ez + F = 0, which is linear in D, E and F, and sums
    // the normal equations with the right-hand side in column 3. Doubles keep the sums of squares
    // accurate over hundreds of points.
    double m[3][4] = {};
    for (const Vector3& p : points) {
        const double row[4] = {p.x, p.z, 1.0, -(double(p.x) * p.x + double(p.z) * p.z)};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 4; ++j) m[i][j] += row[i] * row[j];
    }
    // Elimination without row swaps divides by the diagonal, so the points must include at least
    // three that are not on one line.
    for (int i = 0; i < 3; ++i)
        for (int j = i + 1; j < 3; ++j) {
            const double f = m[j][i] / m[i][i];
            for (int k = i; k < 4; ++k) m[j][k] -= f * m[i][k];
        }
    double x[3];
    for (int i = 2; i >= 0; --i) {
        double v = m[i][3];
        for (int k = i + 1; k < 3; ++k) v -= m[i][k] * x[k];
        x[i] = v / m[i][i];
    }
    // The centre is (-D/2, -E/2). A circle of radius 2 around (3, 0) has D = -6, E = 0, F = 5, and
    // the square root of 9 - 5 gives 2.
    return static_cast<float>(std::sqrt(x[0] * x[0] / 4.0 + x[1] * x[1] / 4.0 - x[2]));
}

TEST_F(WheelColliderTest, BodyRestsAtTheSuspensionTargetUnderItsSprungMass) {
    struct Case {
        float target;
    };
    for (const Case c : {Case{0.2f}, Case{0.5f}, Case{0.8f}}) {
        WheelTruckPlan plan;
        plan.position = {0.0f, 0.6f, 0.0f};
        plan.targetPosition = c.target;
        WheelTruck truck = Truck(plan);
        RunSeconds(3.0);
        float total = 0.0f;
        for (WheelCollider* w : truck.wheels) {
            WheelHit hit;
            ASSERT_TRUE(w->GetGroundHit(hit));
            // At rest a spring carries just the weight of its share of the body, so force and
            // sprung mass must agree.
            EXPECT_NEAR(hit.force, w->sprungMass() * 9.81f, 5.0f);
            EXPECT_NEAR(hit.normal.y, 1.0f, 1e-5f);
            EXPECT_EQ(hit.collider.get()->gameObject().name(), "Ground");
            Vector3 hub;
            Quaternion spin;
            w->GetWorldPose(hub, spin);
            EXPECT_NEAR(hub.y, plan.wheelRadius, 1e-3f);  // the wheel stands on the ground
            total += w->sprungMass();
        }
        EXPECT_NEAR(total, plan.mass, 0.5f);
        // 0 is fully extended: the target compression is target x travel.
        const float extension = plan.suspensionDistance * (1.0f - c.target);
        // Built up from the ground: the hub is one radius up, the mount one extension above the
        // hub, and the root kWheelTop below the mount.
        const float want = plan.wheelRadius + extension - WheelTruck::kWheelTop;
        EXPECT_NEAR(truck.root->transform().position().y, want, 2e-3f) << c.target;
    }
}

TEST_F(WheelColliderTest, SprungMassFollowsTheCentreOfMass) {
    WheelTruck truck = Truck({.position = {0.0f, 0.4f, 0.0f}});
    truck.body->SetCenterOfMass({0.0f, 0.5f, 0.65f});  // a quarter of the wheelbase forward
    RunSeconds(3.0);
    // The axles sit 1.3 m either side of the middle, so the front carries (1.3 + 0.65) / 2.6 = 75%
    // of 1,500 kg, 1,125, and the rear the other 375.
    const float front = truck.frontLeft().sprungMass() + truck.frontRight().sprungMass();
    const float rear = truck.rearLeft().sprungMass() + truck.rearRight().sprungMass();
    EXPECT_NEAR(front, 1125.0f, 2.0f);
    EXPECT_NEAR(rear, 375.0f, 2.0f);
    // Level means the front and rear springs reach the same compression although one pair carries
    // three times the load.
    EXPECT_NEAR(truck.root->transform().eulerAngles().x, 0.0f, 0.1f);  // still level
}

TEST_F(WheelColliderTest, MotorTorqueAcceleratesWithDrivingSlipAndMatchingRpm) {
    WheelTruck truck = Truck({.position = {0.0f, 0.4f, 0.0f}});
    RunSeconds(1.0);
    truck.SetMotorTorque(300.0f);
    RunSeconds(3.0);
    const float v = ForwardSpeed(truck);
    // 4 x 300 N m on 0.45 m wheels pull 2,667 N on 1,500 kg: about 1.8 m/s^2 less spin-up losses.
    EXPECT_GT(v, 4.0f);
    EXPECT_LT(v, 5.4f);
    for (WheelCollider* w : truck.wheels) {
        WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        // Driving slip is negative because the tread runs backwards faster than the ground passes
        // under it; near zero means it still grips.
        EXPECT_LT(hit.forwardSlip, 0.0f);
        EXPECT_GT(hit.forwardSlip, -0.2f);
        // Rolling without slip at 5 m/s gives 5 / 0.45 = 11.1 rad/s, about 106 rpm; the 15% margin
        // leaves room for driving slip.
        EXPECT_NEAR(w->rpm(), v / 0.45f * 60.0f / (2.0f * Mathf::PI), 0.15f * w->rpm());
        EXPECT_NEAR(Vector3::Dot(hit.forwardDir, truck.root->transform().forward()), 1.0f, 1e-4f);
        EXPECT_NEAR(Vector3::Dot(hit.sidewaysDir, truck.root->transform().right()), 1.0f, 1e-4f);
    }
    EXPECT_NEAR(truck.root->transform().position().x, 0.0f, 0.01f);
}

TEST_F(WheelColliderTest, BrakesStopTheBodyLockTheWheelsAndHoldIt) {
    WheelTruck truck = Truck({.position = {0.0f, 0.4f, 0.0f}});
    Cruise(truck, 12.0f, 300);
    ASSERT_NEAR(ForwardSpeed(truck), 12.0f, 0.2f);
    // Cruise leaves its last torque on the wheels, and it would work against the brakes.
    truck.SetMotorTorque(0.0f);
    truck.SetBrakeTorque(3000.0f, 3000.0f);
    RunFrames(10);
    for (WheelCollider* w : truck.wheels) {
        EXPECT_EQ(w->rpm(), 0.0f);
        WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        EXPECT_GT(hit.forwardSlip, 0.5f);  // braking slip is positive
    }
    RunSeconds(3.0);
    EXPECT_NEAR(truck.body->velocity().magnitude(), 0.0f, 0.02f);
    // A slow creep could pass the speed check, so the position is compared over two more seconds.
    const Vector3 stopped = truck.root->transform().position();
    RunSeconds(2.0);
    EXPECT_LT(Vector3::Distance(stopped, truck.root->transform().position()), 0.01f);
    for (WheelCollider* w : truck.wheels) EXPECT_EQ(w->rpm(), 0.0f);
}

// The dampers work on the suspension's own travel, so forward speed changes nothing about how a
// jolt to the body plays out: at 150 and 200 km/h it pitches and bobs as it does standing still,
// keeps every wheel down and settles level.
TEST_F(WheelColliderTest, APitchJoltPlaysOutTheSameAtSpeedAsStandingStill) {
    struct Response {
        // low and high start far beyond real heights so that the first sample replaces both;
        // settled is overwritten at each step and ends as the last pitch; airborne counts wheels
        // off the ground, summed over the steps.
        float pitch = 0.0f, low = 1e9f, high = -1e9f, settled = 0.0f;
        int airborne = 0;
    };
    auto jolt = [&](float speed, float pitchRate) {
        WheelTruck truck;
        LoadScene([&](Scene&) {
            test::rigs::BuildFlatGround(100.0f, 2000.0f);
            truck = test::rigs::BuildWheelTruck({.position = {0.0f, 0.4f, -950.0f}});
        });
        RunSeconds(1.0);
        truck.body->SetVelocity({0.0f, 0.0f, speed});
        // The body gets its speed at once but the wheels do not; these steps let them spin up and
        // the body calm down before the jolt.
        Cruise(truck, speed, 100);
        // Turning about the truck's right axis is pure pitch: a positive rate pushes the nose
        // down, a negative one lifts it.
        truck.body->SetAngularVelocity(truck.root->transform().right() * pitchRate);
        Response r;
        Cruise(truck, speed, 150, [&] {
            const Transform& t = truck.root->transform();
            // DeltaAngle folds the angle around zero, so 359 degrees counts as 1 degree of pitch
            // and not as a huge peak.
            const float pitch = std::fabs(Mathf::DeltaAngle(0.0f, t.eulerAngles().x));
            r.pitch = std::max(r.pitch, pitch);
            r.low = std::min(r.low, t.position().y);
            r.high = std::max(r.high, t.position().y);
            r.settled = pitch;
            for (const WheelCollider* w : truck.wheels) r.airborne += !w->isGrounded();
        });
        return r;
    };
    for (const float pitchRate : {-1.0f, 1.0f}) {
        const Response still = jolt(0.0f, pitchRate);
        // The pitch comparison is relative, 10% of this peak, so the jolt has to be large enough
        // to measure.
        ASSERT_GT(still.pitch, 1.0f);
        for (const float kmh : {150.0f, 200.0f}) {
            const Response fast = jolt(kmh / 3.6f, pitchRate);
            EXPECT_EQ(fast.airborne, 0) << kmh << " " << pitchRate;
            EXPECT_NEAR(fast.pitch, still.pitch, 0.1f * still.pitch) << kmh << " " << pitchRate;
            EXPECT_NEAR(fast.low, still.low, 2e-3f) << kmh << " " << pitchRate;
            EXPECT_NEAR(fast.high, still.high, 2e-3f) << kmh << " " << pitchRate;
            EXPECT_LT(fast.settled, 0.1f) << kmh << " " << pitchRate;
        }
    }
}

// Game code putting a truck down lower (a respawn onto its slot) is no sudden squash of the
// suspension: the springs lift it back without the dampers throwing it up.
TEST_F(WheelColliderTest, ATruckPutDownByGameCodeIsNotThrownUpByItsDampers) {
    WheelTruck truck = Truck({.position = {0.0f, 0.4f, 0.0f}});
    RunSeconds(2.0);
    // This is 0.12 m below the resting height, so the springs start much shorter than at balance.
    truck.root->transform().SetPosition({5.0f, 0.28f, 0.0f});
    float high = 0.0f;
    for (int i = 0; i < 100; ++i) {
        RunFrames(1);
        high = std::max(high, truck.root->transform().position().y);
        for (const WheelCollider* w : truck.wheels) EXPECT_TRUE(w->isGrounded());
    }
    EXPECT_LT(high, 0.415f);
}

// Parked on a 10 degree slope with the brakes on, a truck holds still whichever way it faces and
// goes to sleep; brakes too weak for the slope let it roll away.
TEST_F(WheelColliderTest, BrakesHoldATruckStillOnASlopeAndItSleeps) {
    struct Case {
        const char* name;
        float yaw;
        float front, rear;  // brake torques
        bool holds;
    };
    const Case cases[] = {
        {"uphill", 0.0f, 3000.0f, 3000.0f, true},  {"downhill", 180.0f, 3000.0f, 3000.0f, true},
        {"across", 90.0f, 3000.0f, 3000.0f, true}, {"rear brakes only", 0.0f, 0.0f, 3000.0f, true},
        {"too weak", 0.0f, 40.0f, 40.0f, false},
    };
    const Quaternion tilt = Quaternion::Euler(-10.0f, 0.0f, 0.0f);
    const Vector3 foot{0.0f, 0.0f, -20.0f};
    // A negative X angle tips forward upwards, so 20 m along it from the foot is about 3.5 m up
    // and 19.7 m on.
    const Vector3 middle = foot + tilt * Vector3::forward() * 20.0f;
    for (const Case& c : cases) {
        WheelTruck truck;
        LoadScene([&](Scene&) {
            test::rigs::BuildFlatGround(200.0f, 200.0f);
            test::rigs::BuildRamp(foot, 10.0f, 40.0f, 20.0f);
            // Built level and 0.7 m above the slope, the truck first drops onto it; the parked
            // position is taken 2 s later so that landing doesn't count as creep.
            truck = test::rigs::BuildWheelTruck({.position = middle + Vector3::up() * 0.7f, .yaw = c.yaw});
        });
        truck.SetBrakeTorque(c.front, c.rear);
        RunSeconds(2.0);
        const Vector3 parked = truck.root->transform().position();
        RunSeconds(10.0);
        const float crept = Vector3::Distance(parked, truck.root->transform().position());
        // The slope pulls with 1,500 x 9.81 x sin 10, about 2,555 N. Four brakes of 40 N m on 0.45
        // m wheels resist with about 356 N, so the weak case rolls.
        if (c.holds) {
            EXPECT_LT(crept, 0.05f) << c.name;
            EXPECT_TRUE(truck.body->isSleeping()) << c.name;
            for (const WheelCollider* w : truck.wheels) EXPECT_TRUE(w->isGrounded()) << c.name;
        } else {
            EXPECT_GT(crept, 5.0f) << c.name;
        }
    }
}

TEST_F(WheelColliderTest, SteeredBodyDrivesACircleOfTheGeometricRadius) {
    struct Case {
        float steer, speed;
    };
    for (const Case c : {Case{15.0f, 4.0f}, Case{25.0f, 5.0f}}) {
        WheelTruck truck = Truck({.position = {0.0f, 0.4f, 0.0f}});
        truck.SetSteerAngle(c.steer);
        std::vector<Vector3> path;
        Cruise(truck, c.speed, 900, [&] { path.push_back(truck.body->worldCenterOfMass()); });
        // The start, with the truck still gaining speed, would spoil the fit; 600 of the 900
        // points remain.
        path.erase(path.begin(), path.begin() + 300);  // settled on the circle
        // Low-speed turning: the rear axle circles at wheelbase / tan(steer); the centre of mass
        // (half a wheelbase ahead) a little wider.
        const float wheelBase = 2.6f;
        const float rear = wheelBase / std::tan(c.steer * Mathf::Deg2Rad);
        // For 15 degrees the rear radius is 2.6 / tan 15 = 9.70 m and the centre's 9.79; for 25
        // degrees they are 5.58 and 5.73.
        const float want = std::sqrt(rear * rear + 0.25f * wheelBase * wheelBase);
        EXPECT_NEAR(FitCircle(path), want, 0.1f * want) << c.steer;
    }
}

TEST_F(WheelColliderTest, SidewaysSlipIsSmallCruisingAndLargeInAHandbrakeSkid) {
    WheelTruck truck = Truck({.position = {0.0f, 0.4f, 0.0f}});
    float straight = 0.0f;
    Cruise(truck, 15.0f, 500, [&] {
        for (WheelCollider* w : truck.wheels) straight = std::max(straight, std::fabs(SidewaysSlip(*w)));
    });
    EXPECT_LT(straight, 0.05f);
    // Turn in and pull the handbrake: the locked rear wheels lose their side grip and slide out.
    truck.SetMotorTorque(0.0f);
    truck.SetSteerAngle(25.0f);
    // Braking the rear alone leaves the front wheels rolling and steering, which swings the tail
    // out.
    truck.SetBrakeTorque(0.0f, 5000.0f);
    float skid = 0.0f;
    for (int i = 0; i < 60; ++i) {
        RunFrames(1);
        skid = std::max(
            {skid, std::fabs(SidewaysSlip(truck.rearLeft())), std::fabs(SidewaysSlip(truck.rearRight()))});
    }
    EXPECT_GT(skid, 0.35f);
    EXPECT_EQ(truck.rearLeft().rpm(), 0.0f);
}

TEST_F(WheelColliderTest, WheelInTheAirReportsNoGroundAndSpinsOnItsMotor) {
    WheelTruck truck = Truck({.position = {0.0f, 0.4f, 0.0f}});
    RunSeconds(1.0);
    truck.root->transform().SetPosition({0.0f, 30.0f, 0.0f});
    // With no road to push against, even 10 N m is enough to spin the wheels up.
    truck.SetMotorTorque(10.0f);
    RunFrames(5);
    for (WheelCollider* w : truck.wheels) {
        WheelHit hit;
        EXPECT_FALSE(w->isGrounded());
        EXPECT_FALSE(w->GetGroundHit(hit));
        EXPECT_GT(w->rpm(), 0.0f);
        Vector3 hub;
        Quaternion spin;
        w->GetWorldPose(hub, spin);
        // Hanging at full extension below its mount.
        EXPECT_NEAR(hub.y, w->transform().position().y - w->suspensionDistance(), 1e-4f);
    }
}

// However hard a wheel is driven, on the ground or in the air, its rim never passes 100 m/s and
// nothing in the body or the wheel goes NaN.
TEST_F(WheelColliderTest, AnOverTorquedWheelSpinsNoFasterThanItsRimCanRun) {
    const float cap = 100.0f / 0.45f * 60.0f / (2.0f * Mathf::PI);  // rpm of a 100 m/s rim
    // The negative case covers reverse, and the largest float overflows to infinity as soon as it
    // is multiplied by 2 or more.
    for (const float torque : {1e6f, -1e6f, std::numeric_limits<float>::max()}) {
        WheelTruck truck = Truck({.position = {0.0f, 0.4f, 0.0f}});
        RunSeconds(0.5);
        truck.SetMotorTorque(torque);
        float fastest = 0.0f;
        bool finite = true;
        // fastest and finite carry over from one call to the next, so the final checks cover
        // ground, air and coasting together. One NaN or infinity makes a whole sum non-finite, so
        // one test covers several values.
        auto watch = [&](int steps) {
            for (int i = 0; i < steps; ++i) {
                RunFrames(1);
                for (const WheelCollider* w : truck.wheels) {
                    fastest = std::max(fastest, std::fabs(w->rpm()));
                    WheelHit hit;
                    if (w->GetGroundHit(hit))
                        finite &= std::isfinite(hit.force + hit.forwardSlip + hit.sidewaysSlip);
                }
                const Vector3 v = truck.body->velocity();
                finite &= std::isfinite(v.x + v.y + v.z + truck.root->transform().position().magnitude());
            }
        };
        watch(150);
        // Tossed up with the throttle still on, then let go.
        truck.root->transform().SetPosition(truck.root->transform().position() + Vector3{0.0f, 40.0f, 0.0f});
        watch(50);
        truck.SetMotorTorque(0.0f);
        watch(50);
        EXPECT_TRUE(finite) << torque;
        EXPECT_LE(fastest, cap * 1.0001f) << torque;
        EXPECT_GT(fastest, 0.5f * cap) << torque;  // it did spin up
    }
}

TEST_F(WheelColliderTest, WheelsStandOnTheGroundNotOnTriggersOrLayersTheyIgnore) {
    WheelTruck truck;
    LoadScene([&](Scene&) {
        test::rigs::BuildFlatGround(100.0f, 100.0f);
        GameObject* zone = Box("Zone", {0.0f, 0.5f, 0.0f}, {6.0f, 1.0f, 6.0f});
        zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
        // Its top is at 0.2 m, so wheels standing on it would lift the truck to about 0.6 instead
        // of 0.4.
        Box("Ghost", {0.0f, 0.1f, 0.0f}, {6.0f, 0.2f, 6.0f}, 0.0f, LayerMask::IgnoreCollision);
        truck = test::rigs::BuildWheelTruck({.position = {0.0f, 0.4f, 0.0f}});
    });
    RunSeconds(2.0);
    EXPECT_NEAR(truck.root->transform().position().y, 0.4f, 2e-3f);
    WheelHit hit;
    ASSERT_TRUE(truck.frontLeft().GetGroundHit(hit));
    EXPECT_EQ(hit.collider.get()->gameObject().name(), "Ground");
}

TEST_F(WheelColliderTest, AWheelSeesThroughALayerItWasToldToIgnoreInEitherOrder) {
    constexpr int kDeck = 20;
    // Ignoring must hold for the pair whichever layer is named first, so both argument orders are
    // tried.
    for (const bool wheelLayerFirst : {false, true}) {
        WheelTruck truck;
        LoadScene([&](Scene&) {
            test::rigs::BuildFlatGround(100.0f, 100.0f);
            Box("Deck", {0.0f, 0.1f, 0.0f}, {6.0f, 0.2f, 6.0f}, 0.0f, kDeck);
            truck = test::rigs::BuildWheelTruck({.position = {0.0f, 0.4f, 0.0f}});
        });
        const int wheels = truck.frontLeft().gameObject().layer();
        if (wheelLayerFirst)
            Physics::IgnoreLayerCollision(wheels, kDeck);
        else
            Physics::IgnoreLayerCollision(kDeck, wheels);
        RunSeconds(2.0);
        EXPECT_NEAR(truck.root->transform().position().y, 0.4f, 2e-3f) << wheelLayerFirst;
        for (const WheelCollider* w : truck.wheels) {
            WheelHit hit;
            ASSERT_TRUE(w->GetGroundHit(hit));
            EXPECT_EQ(hit.collider.get()->gameObject().name(), "Ground") << wheelLayerFirst;
        }
        // The setting belongs to Physics, not to an object in the scene; turning it off lets the
        // second pass start from a colliding pair and test its own order.
        Physics::IgnoreLayerCollision(kDeck, wheels, false);
    }
}

TEST_F(WheelColliderTest, SteeringTurnsTheVisibleWheelAndSpinRollsIt) {
    WheelTruck truck = Truck({.position = {0.0f, 0.4f, 0.0f}});
    truck.SetSteerAngle(30.0f);
    RunFrames(1);
    Vector3 hub;
    Quaternion pose;
    truck.frontLeft().GetWorldPose(hub, pose);
    // After a single step from standstill the wheel has hardly rolled, so the pose shows the steer
    // angle alone.
    EXPECT_NEAR(Vector3::Angle(pose * Vector3::forward(), Vector3::forward()), 30.0f, 0.1f);
    EXPECT_GT((pose * Vector3::forward()).x, 0.0f);  // a positive steer turns towards +X
    truck.SetSteerAngle(0.0f);
    Cruise(truck, 3.0f, 100);
    truck.rearLeft().GetWorldPose(hub, pose);
    // Rolling forwards turns the wheel's top towards +Z.
    const float before = (pose * Vector3::up()).z;
    RunFrames(2);
    truck.rearLeft().GetWorldPose(hub, pose);
    const float after = (pose * Vector3::up()).z;
    EXPECT_NE(before, after);
}

TEST_F(WheelColliderTest, DetachedWheelsLetGoOfTheBody) {
    WheelTruck truck = Truck({.position = {0.0f, 0.4f, 0.0f}});
    RunSeconds(1.0);
    // Leaving the body's hierarchy ends the wheel's attachment; the wheel object itself lives on
    // and can still be queried.
    truck.frontLeft().transform().SetParent(nullptr);
    truck.frontRight().transform().SetParent(nullptr);
    RunSeconds(1.5);
    EXPECT_FALSE(truck.frontLeft().isGrounded());
    EXPECT_EQ(truck.frontLeft().attachedRigidbody(), nullptr);
    EXPECT_TRUE(truck.rearLeft().isGrounded());
    // Its nose drops onto the chassis where the front wheels were.
    EXPECT_GT(Mathf::DeltaAngle(0.0f, truck.root->transform().eulerAngles().x), 2.0f);
}

TEST_F(WheelColliderTest, BadWheelSettingsAreLoggedOnceAndIgnored) {
    WheelTruck truck = Truck({.position = {0.0f, 0.4f, 0.0f}});
    // Capturing starts after the truck is built, so warnings from its setup are not counted.
    LogCapture log;
    const float nan = std::nanf("");
    for (int i = 0; i < 3; ++i) {
        truck.frontLeft().SetMotorTorque(nan);
        truck.frontLeft().SetRadius(0.0f);
        truck.frontLeft().SetSteerAngle(std::numeric_limits<float>::infinity());
    }
    // Nine bad calls give one warning for each of the three settings.
    EXPECT_EQ(log.countOf(LogLevel::Warning), 3);
    EXPECT_EQ(truck.frontLeft().motorTorque(), 0.0f);
    EXPECT_EQ(truck.frontLeft().radius(), 0.45f);
    RunSeconds(1.0);
    // The truck still stands at its normal height, so the refused radius did not reach the
    // suspension.
    EXPECT_NEAR(truck.root->transform().position().y, 0.4f, 2e-3f);
}

}  // namespace
