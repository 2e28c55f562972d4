/*
 * Exercises the motorbike controller by writing its public inputs, stepping simulated frames of
 * 0.02 s, and reading back its speed, gears, lean and nitro along with the rigidbody's velocity.
 * Tests that need wheels and ground use the riding scene, while those that check one formula or
 * one step's force use the bare body, where little else pushes. Tuning goes in through a callback
 * that runs before the first frame, so values worked out at startup already reflect it. Most tests
 * are tables whose expected numbers follow from a short rule.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/vehicles/Motorbike_Controller.h"
#include "game/vehicles/PlayerControl.h"
#include "tests/game/vehicles/DriveFixture.h"

namespace {

using eng::Vector3;
using game::Motorbike_Controller;

// Headless scenes with the game's bike on flat ground, or a bare bike body floating without gravity
// for measuring the forces of a single step. The controller's slots are cleared around each test.
class MotorbikeTest : public vehicletest::DriveFixture {
protected:
    // The slots are static and outlive a test, and lambdas put in them may capture a test's
    // locals. Clearing in the destructor as well stops a later bike from calling into locals that
    // are gone.
    MotorbikeTest() { ClearSlots(); }
    ~MotorbikeTest() override { ClearSlots(); }
    static void ClearSlots() {
        Motorbike_Controller::raceManagerPresent = nullptr;
        Motorbike_Controller::playClip = nullptr;
        Motorbike_Controller::leanHeld = nullptr;
        Motorbike_Controller::isRacer = nullptr;
        Motorbike_Controller::reportDrifting = nullptr;
    }

    // The game's motorbike on the ground, free to ride, tuned by `tune` before its first frame.
    Motorbike_Controller& RideBike(const std::function<void(Motorbike_Controller&)>& tune = {}) {
        Motorbike_Controller* bike = nullptr;
        // The callback fills the outer pointer while the scene is being built, so the pointer may
        // be used only once LoadScene has returned.
        LoadScene([&](eng::Scene&) {
            BuildGround();
            const eng::GameObject* original = eng::Resources::Load("PlayerVehicles/Motorbike");
            eng::GameObject* go =
                eng::Instantiate(*original, {0.0f, 0.2f, 0.0f}, eng::Quaternion::identity());
            bike = go->GetComponent<Motorbike_Controller>();
            // Set before the first frame, yet not final: with raceManagerPresent answering true,
            // the controller turns it off again, which the race start test relies on.
            bike->controllable = true;
            if (tune) tune(*bike);
        });
        RunSeconds(1.0);  // settle on the wheels
        return *bike;
    }

    // A body without wheels or gravity, with a box to hit things with.
    Motorbike_Controller& BareBike(const std::function<void(Motorbike_Controller&)>& tune = {}) {
        Motorbike_Controller* bike = nullptr;
        LoadScene([&](eng::Scene&) {
            eng::GameObject* go = eng::GameObject::Create("Bike");
            auto* rb = go->AddComponent<eng::Rigidbody>();
            // The mass sets the scale of the force checks: 250 N on 200 kg changes the speed by
            // 0.025 m/s in one 0.02 s step.
            rb->SetMass(200.0f);
            rb->SetUseGravity(false);
            go->AddComponent<eng::BoxCollider>()->SetSize({0.4f, 1.0f, 1.6f});
            bike = go->AddComponent<Motorbike_Controller>();
            bike->controllable = true;
            bike->enableSlipstream = false;
            if (tune) tune(*bike);
        });
        // One frame lets the controller start up, so results such as gearSpeeds can be read as
        // soon as this returns.
        RunFrames(1);
        return *bike;
    }

    static eng::Rigidbody& Body(Motorbike_Controller& b) { return *b.GetComponent<eng::Rigidbody>(); }
    // Signed speed along the bike's nose in m/s, negative when it rolls backwards. The
    // controller's currentSpeed is in km/h, so the two do not compare directly.
    static float ForwardSpeed(Motorbike_Controller& b) {
        return Vector3::Dot(Body(b).velocity(), b.transform().forward());
    }
};

TEST_F(MotorbikeTest, GearThresholdsRunUpToTheTopSpeedAndTheLastSitsSixtyAbove) {
    struct Case {
        float topSpeed;
        int gears;
        std::vector<float> want;
    };
    // Entry i is i * topSpeed / gears, except the last, which is topSpeed + 60. For 150 and 6
    // gears the step is 25, giving 0 to 100 in five entries, and then 210 in place of 125.
    const Case cases[] = {
        {150.0f, 6, {0, 25, 50, 75, 100, 210}},
        {100.0f, 4, {0, 25, 50, 160}},
        {80.0f, 2, {0, 140}},
        {80.0f, 1, {0, 140}},  // one gear has nothing to shift to: two are used
        {80.0f, 0, {0, 140}},
        {0.0f, 3, {0, 0, 60}},  // a bike that may not move still has its gears
    };
    for (const Case& c : cases) {
        Motorbike_Controller& bike = BareBike([&](Motorbike_Controller& b) {
            b.topSpeed = c.topSpeed;
            b.numberOfGears = c.gears;
        });
        // Asserted rather than expected, because the loop below indexes both lists and would read
        // past the end of a shorter one.
        ASSERT_EQ(bike.gearSpeeds.size(), c.want.size()) << c.gears << " gears";
        for (size_t i = 0; i < c.want.size(); ++i)
            EXPECT_NEAR(bike.gearSpeeds[i], c.want[i], 1e-3f) << c.gears << " gears, entry " << i;
        EXPECT_EQ(bike.currentGear, 1);
    }
}

TEST_F(MotorbikeTest, GearsStayInRangeWhenNitroCarriesItPastTheLastThreshold) {
    // With the nitro adding 60 or more, the top speed under nitro reaches the last threshold.
    struct Case {
        int gears;
        float nitroAddedSpeed;
    };
    // With a top speed of 40 the last threshold is 40 + 60 = 100. Adding 60 lands exactly on it,
    // while 80 and 200 go past it to 120 and 240.
    for (const Case c : {Case{1, 80.0f}, Case{2, 60.0f}, Case{6, 60.0f}, Case{6, 200.0f}}) {
        Motorbike_Controller& bike = RideBike([&](Motorbike_Controller& b) {
            b.numberOfGears = c.gears;
            b.topSpeed = 40.0f;
            b.nitroAddedSpeed = c.nitroAddedSpeed;
        });
        bike.motorInput = 1.0f;
        bike.usingNitro = true;
        int highest = 0;
        // The velocity is written again before each step because the controller changes it during
        // the step. The 150 frames are 3 s, time for the gear to climb from 1 to the top.
        for (int frame = 0; frame < 150; ++frame) {
            // Held at the nitro's top speed, as one long frame past the limiter would leave it.
            Body(bike).SetVelocity(bike.transform().forward() * bike.ToMetres(bike.nitroTopSpeed));
            RunFrames(1);
            ASSERT_GE(bike.currentGear, 1) << c.gears << " gears, frame " << frame;
            // The bound comes from the bike and not from the case, since a single gear is raised
            // to two. Valid gears run from 1 to numberOfGears - 1, so a two-gear bike has only
            // gear 1.
            ASSERT_LE(bike.currentGear, bike.numberOfGears - 1) << c.gears << " gears, frame " << frame;
            highest = std::max(highest, bike.currentGear);
            const float pitch = bike.engineAudioSource->pitch();
            ASSERT_TRUE(std::isfinite(pitch));
        }
        // Without this the range checks would also pass for a bike that never left first gear.
        EXPECT_EQ(highest, bike.numberOfGears - 1) << "reached the top gear and stayed in it";
    }
}

TEST_F(MotorbikeTest, SteeringNarrowsToHalfAtThreeTimesTheTopSpeed) {
    struct Case {
        float speed, steerInput, wantAngle;
    };
    // The full-lock angle falls in a straight line from 30 at rest to 15 at 450, then stays there.
    // At 150 it is a third of the way, 25, and half input makes that 12.5. Input is clamped to
    // -1..1 first, so -2 gives -30.
    const Case cases[] = {
        {0, 1, 30},         {225, 1, 22.5f}, {450, 1, 15},
        {900, -1, -15},     {0, -2, -30},  // input past full lock
        {150, 0.5f, 12.5f},
    };
    Motorbike_Controller& bike = BareBike();
    for (const Case& c : cases) {
        bike.currentSpeed = c.speed;
        bike.speedLimit = 1e6f;  // keep the limiter out of it
        bike.steerInput = c.steerInput;
        // Called directly instead of through a frame, so the steering works from the currentSpeed
        // written above and not from a fresh reading of the motionless body.
        bike.FixedUpdate();
        EXPECT_NEAR(bike.frontSteerAngle(), c.wantAngle, 1e-3f) << c.speed << " at input " << c.steerInput;
    }
}

TEST_F(MotorbikeTest, CoastingPushesAgainstTheTravelAboveOneMetrePerSecond) {
    struct Case {
        float forward;  // m/s along the bike
        float motor, brake;
        float wantForce;  // N along the bike from the ride (drag aside)
    };
    // Half brake replaces the coasting force instead of adding to it: the last row wants -8000,
    // not -8250.
    const Case cases[] = {
        {5.0f, 0, 0, -250},
        {-5.0f, 0, 0, 250},      // against the way it rolls
        {0.8f, 0, 0, 0},         // too slow to coast
        {5.0f, 0, 0.5f, -8000},  // the brake pushes instead
    };
    for (const Case& c : cases) {
        // Both are zeroed so that neither can add to the force measured along the bike.
        Motorbike_Controller& bike = BareBike([](Motorbike_Controller& b) {
            b.boost = 0.0f;
            b.downforce = 0.0f;
        });
        eng::Rigidbody& rb = Body(bike);
        rb.SetVelocity(bike.transform().forward() * c.forward);
        bike.motorInput = c.motor;
        bike.brakeInput = c.brake;
        RunFrames(1);  // the speed reading
        // The frame that refreshed the speed reading also pushed the body, so the launch speed is
        // restored. The measured step then starts from exactly that speed with a reading that
        // matches it.
        rb.SetVelocity(bike.transform().forward() * c.forward);
        RunFrames(1);
        // Force is recovered as change of speed over time, times mass. Coasting from 5 m/s should
        // end near 4.974, which is -0.026 / 0.02 * 200 = -260 N, drag included.
        const float force = (ForwardSpeed(bike) - c.forward) / 0.02f * rb.mass();
        // The body's own damping takes about 1% of the speed per second: at 5 m/s and 200 kg that
        // is 10 N, more than the 8 N tolerance, so it has to be counted.
        const float drag = -c.forward * 0.01f * rb.mass();
        EXPECT_NEAR(force, c.wantForce + drag, 8.0f) << c.forward << " m/s, brake " << c.brake;
    }
}

TEST_F(MotorbikeTest, BrakeFromAStandstillBacksUpSlowlyThenCoastsToAStop) {
    Motorbike_Controller& bike = RideBike();
    bike.brakeInput = 1.0f;
    RunSeconds(4.0);
    EXPECT_TRUE(bike.reversing);
    EXPECT_EQ(bike.speedLimit, 10.0f);
    EXPECT_LT(ForwardSpeed(bike), -1.0f) << "rolling backwards";
    // The limit is 10 km/h, and the extra 1 allows for a small overshoot.
    EXPECT_LE(bike.currentSpeed, 11.0f) << "held near the reverse limit";
    EXPECT_FALSE(bike.brakelightGroup->activeSelf()) << "no brake light while backing up";

    bike.brakeInput = 0.0f;
    RunSeconds(4.0);
    EXPECT_FALSE(bike.reversing);
    EXPECT_EQ(bike.speedLimit, bike.topSpeed);
    // The bound is 1 m/s and not zero because coasting stops pushing at low speed, so a slow roll
    // may remain.
    EXPECT_GT(ForwardSpeed(bike), -1.0f) << "the coasting force slowed it";
}

TEST_F(MotorbikeTest, NitroLastsFourSecondsAndRefillsInTen) {
    Motorbike_Controller& bike = BareBike([](Motorbike_Controller& b) { b.topSpeed = 1000.0f; });
    bike.motorInput = 1.0f;
    bike.usingNitro = true;
    // A full tank drains in 4 s, or 200 frames, at 0.005 a frame. After 190 frames 0.05 is left,
    // and the tolerance is just over one frame's worth.
    RunFrames(190);
    EXPECT_NEAR(bike.nitroCapacity, 0.05f, 0.006f);
    EXPECT_TRUE(bike.nitroBurning());
    RunFrames(12);
    EXPECT_EQ(bike.nitroCapacity, 0.0f);
    EXPECT_FALSE(bike.nitroBurning());
    EXPECT_EQ(bike.topSpeed, 1000.0f) << "the top speed goes back once the nitro is out";

    RunFrames(20);
    // Refilling at this point would already show, as 20 frames at 0.002 each make 0.04.
    EXPECT_EQ(bike.nitroCapacity, 0.0f) << "no refill while nitro is still asked for";
    bike.usingNitro = false;
    // Ten seconds to refill is 500 frames, so 450 give 0.9. The next 52 go slightly past full, and
    // the exact 1 shows that the level is capped.
    RunFrames(450);
    EXPECT_NEAR(bike.nitroCapacity, 0.9f, 0.006f);
    RunFrames(52);
    EXPECT_EQ(bike.nitroCapacity, 1.0f);
}

TEST_F(MotorbikeTest, CrashSoundsOnlyFromHardHitsAndLouderWithSpeed) {
    struct Case {
        float kmh;
        bool wantSound;
        float wantVolume;  // when the bike's reading is the launch speed
    };
    // Volume is (speed - 5) / 95 clamped to 0..1, so 60 km/h gives 55 / 95, about 0.58, and 100
    // reaches full. At 10 km/h the formula would still give 0.05, so the silence there comes from
    // a separate threshold on the hit.
    const Case cases[] = {
        {10.0f, false, 0.0f}, {60.0f, true, 55.0f / 95.0f}, {100.0f, true, 1.0f}, {150.0f, true, 1.0f}};
    for (const Case& c : cases) {
        struct Played {
            float volume, minDistance, speed;
        };
        std::vector<Played> played;
        // The lambda below reads this pointer through a reference and it stays null until BareBike
        // returns, so no clip may play before then. The wall is therefore built afterwards.
        Motorbike_Controller* bike = nullptr;
        Motorbike_Controller::playClip = [&](std::shared_ptr<eng::AudioClip> clip, Vector3, float volume,
                                             float min) {
            // A failed assert returns from the lambda only, so a null clip is reported and not
            // recorded while the test carries on.
            ASSERT_NE(clip, nullptr);
            played.push_back({volume, min, bike->currentSpeed});
        };
        bike = &BareBike([](Motorbike_Controller& b) {
            b.downforce = 0.0f;
            b.crashSounds = {eng::AudioClip::Create("Crash A", std::vector<float>(100, 0.0f)),
                             eng::AudioClip::Create("Crash B", std::vector<float>(100, 0.0f))};
        });
        BuildWall({0.0f, 0.0f, 14.0f}, {6.0f, 6.0f, 1.0f});
        bike->transform().SetPosition({0.0f, 0.0f, 10.0f});
        Body(*bike).SetVelocity({0.0f, 0.0f, c.kmh / 3.6f});
        RunSeconds(2.0);
        if (!c.wantSound) {
            EXPECT_TRUE(played.empty()) << c.kmh << " km/h";
            continue;
        }
        // Reading front() of an empty vector is undefined, so the test must stop here if nothing
        // played.
        ASSERT_FALSE(played.empty()) << c.kmh << " km/h";
        const Played& p = played.front();
        EXPECT_NEAR(p.speed, c.kmh, 2.0f) << "the reading at the hit";
        // Checked first against the speed recorded at the hit, where the formula must match
        // closely. The next check uses the launch speed and is looser, since a reading 2 km/h off
        // shifts the volume by 2 / 95, about 0.021.
        EXPECT_NEAR(p.volume, std::clamp((p.speed - 5.0f) / 95.0f, 0.0f, 1.0f), 1e-5f) << c.kmh << " km/h";
        EXPECT_NEAR(p.volume, c.wantVolume, 0.025f) << c.kmh << " km/h";
        EXPECT_EQ(p.minDistance, 1.0f);
    }
}

TEST_F(MotorbikeTest, AcceleratesToTheLimiterAndStaysUprightOnAStraight) {
    Motorbike_Controller& bike = RideBike();
    bike.motorInput = 1.0f;
    float last = 0.0f;
    // Eight seconds of full throttle. Each reading must reach the smaller of the previous one and
    // the top speed less 2: with a top speed of 150, 100 may not be followed by 99, but 149 may
    // drop to 148.
    for (int step = 0; step < 8 * 50; ++step) {
        RunFrames(1);
        // A dot product of 0.995 between the two up directions allows a tilt of just under 6
        // degrees.
        ASSERT_GT(Vector3::Dot(bike.transform().up(), Vector3::up()), 0.995f) << "at step " << step;
        ASSERT_LE(bike.currentSpeed, bike.topSpeed + 1.0f) << "the limiter holds, step " << step;
        // Gaining all the way, until the limiter takes over just under the top speed.
        ASSERT_GE(bike.currentSpeed, std::min(last, bike.topSpeed - 2.0f)) << "at step " << step;
        last = bike.currentSpeed;
    }
    EXPECT_GE(bike.currentSpeed, bike.topSpeed - 2.0f);
    EXPECT_EQ(bike.currentGear, bike.numberOfGears - 1);
    EXPECT_LT(std::fabs(bike.transform().position().x), 2.0f) << "kept its line";
    EXPECT_LT(std::fabs(bike.lean), 2.0f) << "no lean on a straight";
}

TEST_F(MotorbikeTest, LeansIntoATurnWhileTheBodyStaysUpright) {
    for (float side : {1.0f, -1.0f}) {
        Motorbike_Controller& bike = RideBike();
        bike.motorInput = 1.0f;
        RunSeconds(4.0);
        bike.steerInput = side;
        const float headingBefore = bike.transform().eulerAngles().y;
        RunSeconds(2.0);
        // DeltaAngle takes the short way round, so a heading going from 350 to 20 counts as 30 and
        // not -330. Multiplying by side then lets one check serve both directions.
        const float turned = eng::Mathf::DeltaAngle(headingBefore, bike.transform().eulerAngles().y);
        EXPECT_GT(turned * side, 20.0f) << "turned towards the steer, side " << side;
        // The chassis's top tips towards the inside of the turn.
        const Vector3 chassisUp = bike.chassis->up();
        // The dot product is the sine of the tilt towards the bike's right, so 0.2 asks for about
        // 11.5 degrees. Only the chassis leans; the rigidbody's own up direction is checked
        // separately below.
        EXPECT_GT(Vector3::Dot(chassisUp, bike.transform().right()) * side, 0.2f) << "side " << side;
        EXPECT_LE(std::fabs(bike.lean), bike.maxLeanAngle + 1e-3f);
        EXPECT_GT(Vector3::Dot(bike.transform().up(), Vector3::up()), 0.99f) << "the body does not roll";
        EXPECT_GT(bike.currentSpeed, 20.0f) << "still riding";
    }
}

TEST_F(MotorbikeTest, WaitsForTheRaceStartWhenARaceManagerIsThere) {
    // Must be set before the bike is built, because the controller has to find it while starting.
    Motorbike_Controller::raceManagerPresent = [] { return true; };
    Motorbike_Controller& bike = RideBike();
    EXPECT_FALSE(bike.controllable);
    bike.motorInput = 1.0f;
    RunSeconds(2.0);
    EXPECT_LT(bike.currentSpeed, 2.0f);
    // The throttle has been held since before the start, so switching control on is enough to set
    // the bike moving.
    bike.controllable = true;  // as the race start does
    RunSeconds(2.0);
    EXPECT_GT(bike.currentSpeed, 20.0f);
}

TEST_F(MotorbikeTest, ThePlayersControlsWriteTheBikesInputsBrakeWinning) {
    Motorbike_Controller& bike = RideBike();
    auto* control = bike.GetComponent<game::PlayerControl>();
    ASSERT_NE(control, nullptr);
    struct Case {
        float throttle, brake, steer, handbrake;
        bool nitro;
        float wantMotor, wantBrake;
    };
    // The first row holds the handbrake fully on and keeps its throttle of 0.7, so the handbrake
    // does not cancel the throttle as the brake does.
    const Case cases[] = {
        {0.7f, 0.0f, -0.4f, 1.0f, true, 0.7f, 0.0f},
        {1.0f, 0.5f, 0.9f, 0.0f, false, 0.0f, 0.5f},  // any brake cancels the throttle
    };
    for (const Case& c : cases) {
        control->SendInputs(c.throttle, c.brake, c.steer, c.handbrake, c.nitro);
        // No frame runs in between: SendInputs writes the bike's fields during the call itself.
        EXPECT_EQ(bike.motorInput, c.wantMotor);
        EXPECT_EQ(bike.brakeInput, c.wantBrake);
        EXPECT_EQ(bike.steerInput, c.steer);
        EXPECT_EQ(bike.usingNitro, c.nitro);
    }
}

}  // namespace
