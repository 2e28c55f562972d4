/*
 * Drives whole trucks in a physics scene and checks speed, gears, lamps, wheels and recovery from
 * the outside. Most tests start from a truck that has settled on flat ground, write its inputs,
 * run a number of frames and compare motion against loose bounds. Written inputs stay in force
 * until the next write, so a single write can drive a truck for many frames. The units setting is
 * static and shared by all trucks.
 */
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/InputDriver.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/profile/SaveUserData.h"
#include "game/vehicles/CarDrive.h"
#include "game/vehicles/VehicleLight.h"
#include "tests/game/vehicles/DriveFixture.h"

namespace {

using game::CarDrive;
using game::VehicleDriveSettings;
using game::VehicleLight;
using eng::Vector3;

class CarDriveTest : public vehicletest::DriveFixture {
protected:
    CarDrive& TruckOnGround(int index = 0) {
        CarDrive* d = nullptr;
        LoadScene([&](eng::Scene&) {
            BuildGround();
            d = &SpawnTruck(index);
        });
        RunFrames(50);  // settled on its wheels
        return *d;
    }
    // Finds the first lamp of a type, skipping empty entries. The result is null if the truck has
    // none, so callers assert it before use.
    static const VehicleLight* Light(const CarDrive& d, VehicleLight::LightType type) {
        for (const auto& l : d.lights)
            if (l && l->lightType == type) return l.get();
        return nullptr;
    }
};

TEST_F(CarDriveTest, ATruckThatCannotBeControlledStaysPutUnderFullThrottle) {
    CarDrive& d = TruckOnGround();
    d.canBeControlled = false;
    const Vector3 start = d.transform().position();
    // The arguments are throttle, brake and steer, with the handbrake as an optional fourth.
    Write(d, 1.0f, 0.0f, 1.0f);
    RunFrames(250);
    EXPECT_LT(Vector3::Distance(start, d.transform().position()), 0.05f);
    EXPECT_NEAR(d.speed(), 0.0f, 0.2f);

    d.canBeControlled = true;  // the start signal: the same inputs now drive it away
    RunFrames(100);
    EXPECT_GT(Kmh(d), 20.0f);
}

TEST_F(CarDriveTest, BrakeWinsOverThrottle) {
    CarDrive& d = TruckOnGround();
    Write(d, 1.0f, 1.0f);
    RunFrames(100);
    EXPECT_LT(std::fabs(Kmh(d)), 0.5f) << "from rest";

    Write(d, 1.0f, 0.0f);
    ASSERT_TRUE(RunToSpeed(d, 60.0f));
    // The same two pedals as from rest, now at 60 km/h: over 25 km/h must be gone within 50
    // frames, which is one second.
    Write(d, 1.0f, 1.0f);
    RunFrames(50);
    EXPECT_LT(Kmh(d), 35.0f) << "at speed both pedals brake hard";
    EXPECT_TRUE(d.isBraking());
    EXPECT_GT(d.speed(), -0.5f) << "and never back it up";
}

TEST_F(CarDriveTest, SpeedAndTopSpeedAreInTheUnitsSetting) {
    struct Case {
        VehicleDriveSettings::Units units;
        float perMetreSecond;
        const char* name;
    };
    const Case cases[] = {{VehicleDriveSettings::Units::KMH, 3.6f, "KMH"},
                          {VehicleDriveSettings::Units::MPH, 2.2369363f, "MPH"}};
    CarDrive& d = TruckOnGround();
    Write(d, 1.0f, 0.0f);
    ASSERT_TRUE(RunToSpeed(d, 50.0f));
    for (const Case& c : cases) {
        // No frame runs between the cases, so the units must be applied when the speed is asked
        // for and not stored with the motion.
        VehicleDriveSettings::units = c.units;
        EXPECT_NEAR(d.speed(), d.forwardSpeed() * c.perMetreSecond, 1e-3f) << c.name;
        // maxSpeed is in km/h whatever the units. A value of 180 is 50 m/s, which reads 180 in KMH
        // and about 111.8 in MPH.
        EXPECT_NEAR(d.topSpeed(), d.maxSpeed / 3.6f * c.perMetreSecond, 1e-3f) << c.name;
        EXPECT_STREQ(VehicleDriveSettings::UnitName(), c.name);
    }
}

TEST_F(CarDriveTest, HoldingTheBrakeThroughAStopHoldsAFreshPressReverses) {
    CarDrive& d = TruckOnGround();
    const VehicleLight* reverseLight = Light(d, VehicleLight::LightType::Reverse);
    const VehicleLight* brakeLight = Light(d, VehicleLight::LightType::Brake);
    ASSERT_TRUE(reverseLight && brakeLight);
    Write(d, 1.0f, 0.0f);
    ASSERT_TRUE(RunToSpeed(d, 40.0f));
    EXPECT_FALSE(brakeLight->isOn());

    Write(d, 0.0f, 1.0f);
    // Five seconds, long enough to stop and then stay there with the pedal still down. A brake
    // held through the stop must not turn into reverse.
    RunFrames(250);
    EXPECT_LT(std::fabs(Kmh(d)), 0.5f) << "stopped and held";
    EXPECT_FALSE(d.isReversing());
    EXPECT_TRUE(brakeLight->isOn());
    EXPECT_FALSE(reverseLight->isOn());

    Write(d, 0.0f, 0.0f);
    // The release has to last some frames so that the drive sees the pedal up. Without it the next
    // write would be the same unbroken press, and the truck would stay held.
    RunFrames(10);
    Write(d, 0.0f, 1.0f);  // pressed again at a standstill
    RunFrames(100);
    EXPECT_TRUE(d.isReversing());
    EXPECT_EQ(d.currentGear(), -1);
    EXPECT_LT(Kmh(d), -5.0f);
    EXPECT_TRUE(reverseLight->isOn());
    EXPECT_FALSE(brakeLight->isOn()) << "the brake drives it backwards now";

    // In reverse the pedals swap roles, so the throttle first has to stop the truck before it can
    // pull away in a forward gear.
    Write(d, 1.0f, 0.0f);  // the throttle brakes it, then takes it forwards
    RunFrames(150);
    EXPECT_FALSE(d.isReversing());
    EXPECT_GE(d.currentGear(), 1);
    EXPECT_GT(Kmh(d), 5.0f);
}

TEST_F(CarDriveTest, EachTruckLightsItsOwnLamps) {
    CarDrive* a = nullptr;
    CarDrive* b = nullptr;
    LoadScene([&](eng::Scene&) {
        // Both trucks are built with the same index, so they would light up together if they
        // shared one lamp material.
        BuildGround();
        a = &SpawnTruck(0, {-10.0f, 0.0f, 0.0f});
        b = &SpawnTruck(0, {10.0f, 0.0f, 0.0f});
    });
    Write(*a, 0.0f, 1.0f);  // held from the start: a held brake, not a reverse
    RunFrames(20);
    const VehicleLight* la = Light(*a, VehicleLight::LightType::Brake);
    const VehicleLight* lb = Light(*b, VehicleLight::LightType::Brake);
    ASSERT_TRUE(la && lb);
    EXPECT_TRUE(la->isOn());
    EXPECT_FALSE(lb->isOn());
    auto emission = [](const VehicleLight& l) {
        auto* r = l.gameObject().GetComponent<eng::Renderer>();
        // Reads the shared material because that is what is drawn. A lamp that changed only its
        // own flag would pass the isOn checks but fail here.
        return r->sharedMaterial()->GetColor("_EmissionColor");
    };
    EXPECT_EQ(emission(*la), la->onEmission);
    EXPECT_EQ(emission(*lb), lb->offEmission);
}

TEST_F(CarDriveTest, GearsRiseWithSpeedAndTheEngineStaysInItsRange) {
    CarDrive& d = TruckOnGround();
    Write(d, 1.0f, 0.0f);
    int highest = d.currentGear();
    // Stops at 110 km/h or after 600 frames, 12 seconds. The engine speed is checked on every
    // frame, so the moments of gear changes are covered too, with 2% allowed above the maximum.
    for (int i = 0; i < 600 && Kmh(d) < 110.0f; ++i) {
        RunFrames(1);
        highest = std::max(highest, d.currentGear());
        ASSERT_GE(d.engineRpm(), d.engine.idleRpm);
        ASSERT_LE(d.engineRpm(), d.engine.maxEngineRpm * 1.02f);
    }
    EXPECT_GE(highest, 3);
    EXPECT_LE(highest, d.gearbox.gearCount());
}

TEST_F(CarDriveTest, VisibleWheelsSpinSteerAndFollowTheSuspension) {
    CarDrive& d = TruckOnGround();
    Write(d, 0.6f, 0.0f, 1.0f);
    RunFrames(30);
    ASSERT_EQ(d.wheels.size(), 4u);
    for (const game::CarWheel& w : d.wheels) {
        ASSERT_TRUE(w.collider && w.model);
        Vector3 p;
        eng::Quaternion q;
        // Fills in the pose the physics gives the wheel, with suspension, steer and spin. The
        // visible model must match it to within a millimetre and a tenth of a degree.
        w.collider->GetWorldPose(p, q);
        EXPECT_LT(Vector3::Distance(p, w.model->position()), 1e-3f);
        EXPECT_LT(eng::Quaternion::Angle(q, w.model->rotation()), 0.1f);
        EXPECT_GT(std::fabs(w.collider->rpm()), 1.0f);
    }
    EXPECT_GT(d.frontLeftWheel()->collider->steerAngle(), 5.0f);
    EXPECT_GT(d.frontRightWheel()->collider->steerAngle(), 5.0f);
    EXPECT_EQ(d.rearLeftWheel()->collider->steerAngle(), 0.0f);
    // Turning right the right wheel is inside and turns tighter.
    EXPECT_GT(d.frontRightWheel()->collider->steerAngle(), d.frontLeftWheel()->collider->steerAngle());
}

TEST_F(CarDriveTest, TheRemovalNoticeLetsGoOfTheWheelsAndTheTruckDrivesOn) {
    CarDrive& d = TruckOnGround();
    Write(d, 1.0f, 0.0f);
    ASSERT_TRUE(RunToSpeed(d, 30.0f));
    // Brakes for two frames first, so the wheels carry a torque and a lamp is lit. Otherwise the
    // checks after the notice could pass without anything having been cleared.
    Write(d, 0.0f, 1.0f);
    RunFrames(2);
    d.RemovalNotice();
    for (const game::CarWheel& w : d.wheels) {
        // Looked at before another frame runs, because the next drive step may set the torques
        // again.
        EXPECT_EQ(w.collider->motorTorque(), 0.0f);
        EXPECT_EQ(w.collider->brakeTorque(), 0.0f);
    }
    for (const auto& l : d.lights) EXPECT_FALSE(l->isOn());
    d.RemovalNotice();  // twice is harmless

    Write(d, 1.0f, 0.0f);
    const float before = Kmh(d);
    RunFrames(50);
    EXPECT_GT(Kmh(d), before) << "still in play, it drives from the next step";
}

TEST_F(CarDriveTest, WithoutAWriterTheDriveReadsTheKeyboard) {
    CarDrive& d = TruckOnGround();
    eng::InputDriver keys;
    d.externallyControlled = false;
    keys.PressKey(eng::KeyCode::W);
    RunFrames(100);
    EXPECT_GT(Kmh(d), 15.0f);

    // W is still held down here. The truck can only come to a stop if the keyboard is ignored in
    // favour of the written brake.
    d.externallyControlled = true;  // now only the written inputs count
    Write(d, 0.0f, 1.0f);
    RunFrames(150);
    EXPECT_LT(std::fabs(Kmh(d)), 0.5f);
    keys.ReleaseKey(eng::KeyCode::W);
}

TEST_F(CarDriveTest, RestingOnItsRoofItRightsItselfAfterTwoSeconds) {
    CarDrive* d = nullptr;
    LoadScene([&](eng::Scene&) {
        BuildGround();
        d = &SpawnTruck(0, {0.0f, 3.2f, 0.0f}, eng::Quaternion::Euler(0.0f, 0.0f, 180.0f));
    });
    RunFrames(50);  // landed on the roof
    EXPECT_LT(d->transform().up().y, -0.5f);
    // With the 50 frames before, that makes 90 frames of 0.02 s since the spawn, fall included, so
    // the two seconds on the roof cannot be up yet.
    RunFrames(40);  // 1.8 s: not yet
    EXPECT_LT(d->transform().up().y, -0.5f);
    RunFrames(400);
    // An up component of 0.95 means within about 18 degrees of level.
    EXPECT_GT(d->transform().up().y, 0.95f);
    EXPECT_EQ(d->wheelsOnGround(), 4);
    EXPECT_FALSE(d->stability.righting);
}

TEST_F(CarDriveTest, InTheAirThrottleBrakeAndSteerPitchAndRollIt) {
    struct Case {
        const char* what;
        float throttle, brake, steer;
        float pitch, roll;  // wanted sign of the turn about right (nose down) and forward (left up)
    };
    const Case cases[] = {
        {"throttle dips the nose", 1.0f, 0.0f, 0.0f, 1.0f, 0.0f},
        {"brake lifts the nose", 0.0f, 1.0f, 0.0f, -1.0f, 0.0f},
        {"steer right rolls right", 0.0f, 0.0f, 1.0f, 0.0f, -1.0f},
    };
    for (const Case& c : cases) {
        CarDrive* d = nullptr;
        LoadScene([&](eng::Scene&) {
            BuildGround();
            // High enough that half a second of falling, a little over a metre, leaves the wheels
            // clear of the ground.
            d = &SpawnTruck(0, {0.0f, 60.0f, 0.0f});
        });
        Write(*d, c.throttle, c.brake, c.steer);
        RunFrames(25);
        const eng::Transform& t = d->transform();
        const Vector3 w = BodyOf(*d).angularVelocity();
        // Projects the spin onto the truck's own axes, so the signs hold whichever way it is
        // pointing.
        const float pitch = Vector3::Dot(w, t.right()), roll = Vector3::Dot(w, t.forward());
        EXPECT_EQ(d->wheelsOnGround(), 0) << c.what;
        if (c.pitch != 0.0f) {
            // Multiplying by the wanted sign lets one test serve both directions: a pitch of -0.5
            // with -1 wanted gives 0.5, which passes. A wanted value of 0 means that axis is not
            // checked.
            EXPECT_GT(pitch * c.pitch, 0.3f) << c.what;
        }
        if (c.roll != 0.0f) {
            EXPECT_GT(roll * c.roll, 0.3f) << c.what;
        }
    }
}

TEST_F(CarDriveTest, TheHandbrakeSwingsTheTailRoundWithoutRollingIt) {
    float turned[2] = {};
    // The first pass only steers under light throttle and the second adds the handbrake with no
    // throttle. Each loads a new scene and starts from 60 km/h, so the two turns are comparable.
    for (int pulled = 0; pulled < 2; ++pulled) {
        CarDrive& d = TruckOnGround();
        Write(d, 1.0f, 0.0f);
        ASSERT_TRUE(RunToSpeed(d, 60.0f));
        const Vector3 before = d.transform().forward();
        float lowestUp = 1.0f;
        for (int i = 0; i < 50; ++i) {
            Write(d, pulled ? 0.0f : 0.3f, 0.0f, 1.0f, pulled ? 1.0f : 0.0f);
            RunFrames(1);
            // Keeps the worst tilt of the whole second, since a truck that tipped and fell back
            // would look fine at the end. The limit of 0.9 is a lean of about 26 degrees.
            lowestUp = std::min(lowestUp, d.transform().up().y);
        }
        turned[pulled] = Vector3::Angle(before, d.transform().forward());
        EXPECT_GT(lowestUp, 0.9f) << (pulled ? "handbrake" : "steer");
    }
    EXPECT_GT(turned[0], 15.0f);
    // If steering alone turns the truck 30 degrees, the handbrake has to turn it more than 45.
    EXPECT_GT(turned[1], turned[0] * 1.5f);
}

}  // namespace
