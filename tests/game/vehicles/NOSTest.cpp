/*
 * Checks that the nitro raises four of the truck's values while it is held and puts back exactly
 * the earlier ones when it ends. The boost is driven both through the Shift key over simulated
 * frames and by direct calls to start and stop it. Most tests take a snapshot of the truck's
 * values after the build and compare against it, so a boost applied twice or taken back twice
 * shows up. The flame and the chase camera's damping are watched as side effects.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/InputDriver.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/vehicles/CarControls.h"
#include "game/vehicles/CarFollowCamera.h"
#include "game/vehicles/MonsterTruckController.h"
#include "game/vehicles/NOS.h"
#include "tests/support/EngineTest.h"

namespace {

using eng::KeyCode;
using game::MonsterTruckController;
using game::NOS;

// A truck controller with its nitro on a still body, a flame tagged "NOS Particle" and a chase
// camera following it.
class NOSTest : public test::EngineTest {
protected:
    // The defaulted comparison is exact for each float, so comparing two snapshots with EXPECT_EQ
    // tolerates no rounding at all.
    struct Values {
        float torque, angularSpeed, downForce, maxPitch;
        bool operator==(const Values&) const = default;
    };
    static Values Of(const MonsterTruckController& t) { return {t.torque, t.angularSpeed, t.downForce, t.maxPitch}; }

    void Build(bool withTruck = true) {
        LoadScene([&](eng::Scene&) {
            auto* go = eng::GameObject::Create("Truck");
            // Kinematic, so no force moves the truck during the frames.
            go->AddComponent<eng::Rigidbody>()->SetIsKinematic(true);
            if (withTruck) truck = go->AddComponent<MonsterTruckController>();
            nos = go->AddComponent<NOS>();
            auto* flameObject = eng::GameObject::Create("Flame");
            flameObject->SetTag("NOS Particle");
            flame = flameObject->AddComponent<eng::ParticleSystem>();
            // Off, so that a playing flame can only have been started by the nitro.
            flame->playOnAwake = false;
            camera = eng::GameObject::Create("Camera")->AddComponent<game::CarFollowCamera>();
            camera->target = &go->transform();
        });
        RunFrames(1);
    }
    // A frame runs after the press and another after the release, so that each change is seen.
    // Without the middle frame the key would be up again before any update ran.
    void Tap(KeyCode key) {
        input.PressKey(key);
        RunFrames(1);
        input.ReleaseKey(key);
        RunFrames(1);
    }

    eng::InputDriver input;
    MonsterTruckController* truck = nullptr;
    NOS* nos = nullptr;
    eng::ParticleSystem* flame = nullptr;
    game::CarFollowCamera* camera = nullptr;
};

TEST_F(NOSTest, APressBoostsOnceAndItsReleaseGivesBackExactlyWhatItTook) {
    Build();
    // Values that do not divide back exactly after a multiply.
    truck->torque = 333.3f;
    truck->angularSpeed = 745.6123f;
    truck->downForce = 217.7f;
    truck->maxPitch = 1.37f;
    const Values start = Of(*truck);

    input.PressKey(KeyCode::LeftShift);
    RunFrames(1);
    EXPECT_FLOAT_EQ(truck->torque, start.torque * 1.3f);
    EXPECT_FLOAT_EQ(truck->angularSpeed, start.angularSpeed * 1.3f);
    EXPECT_FLOAT_EQ(truck->downForce, start.downForce * 1.3f);
    // The pitch is raised by a fixed 0.3 instead of being multiplied: 1.37 becomes 1.67, where a
    // factor of 1.3 would give 1.781.
    EXPECT_FLOAT_EQ(truck->maxPitch, start.maxPitch + 0.3f);
    EXPECT_TRUE(flame->isPlaying());
    // If the factor were applied every frame, 20 more frames would multiply the torque by about
    // 190.
    RunFrames(20);
    EXPECT_FLOAT_EQ(truck->torque, start.torque * 1.3f) << "held, not compounding";
    input.ReleaseKey(KeyCode::LeftShift);
    RunFrames(1);
    EXPECT_FALSE(flame->isPlaying());

    for (int i = 0; i < 100; ++i) Tap(KeyCode::LeftShift);
    EXPECT_EQ(Of(*truck), start) << "a hundred presses and releases leave it exactly as it was";
}

TEST_F(NOSTest, PressesAndReleasesOutOfTurnNeverCompound) {
    Build();
    const Values start = Of(*truck);
    struct Step {
        const char* what;
        bool press;  // else a release
        bool applied;
    };
    // A second press must leave the factor at 1.3 and not 1.69, and a release without a boost must
    // change nothing.
    const Step steps[] = {
        {"a release with no press", false, false},
        {"a press", true, true},
        {"a second press", true, true},
        {"a release", false, false},
        {"a second release", false, false},
    };
    for (const Step& s : steps) {
        if (s.press)
            nos->StartNOS();
        else
            nos->StopNOS();
        EXPECT_EQ(nos->applied(), s.applied) << s.what;
        if (s.applied)
            EXPECT_FLOAT_EQ(truck->torque, start.torque * 1.3f) << s.what;
        else
            EXPECT_EQ(Of(*truck), start) << s.what;
    }
}

TEST_F(NOSTest, SwitchingTheTruckOffWhileTheNitroIsHeldEndsTheNitro) {
    Build();
    const Values start = Of(*truck);
    input.PressKey(KeyCode::LeftShift);
    RunFrames(1);
    ASSERT_TRUE(nos->applied());
    // Nothing runs between this call and the checks below, so the nitro has to end within the
    // switch-off itself and not at its next update.
    truck->SetEnabled(false);  // the countdown's tick
    EXPECT_FALSE(nos->applied());
    EXPECT_EQ(Of(*truck), start);
    truck->SetEnabled(true);  // the start, with the key still down
    RunFrames(1);
    // The release comes after the boost was already taken back once, and it must not lower the
    // values a second time.
    input.ReleaseKey(KeyCode::LeftShift);
    RunFrames(1);
    EXPECT_EQ(Of(*truck), start);
    // Repeated so that even a tiny error per round would add up and break the exact comparison.
    for (int i = 0; i < 20; ++i) {
        input.PressKey(KeyCode::LeftShift);
        RunFrames(1);
        truck->SetEnabled(false);
        truck->SetEnabled(true);
        input.ReleaseKey(KeyCode::LeftShift);
        RunFrames(1);
    }
    EXPECT_EQ(Of(*truck), start);
}

TEST_F(NOSTest, TheChaseCameraHangsBackWhileTheNitroIsHeldAndComesBackAfter) {
    Build();
    const float base = camera->positionDamping;
    EXPECT_EQ(nos->DefaultDamping, base);
    input.PressKey(KeyCode::LeftShift);
    RunFrames(10);  // 0.2 s at 0.5 a second
    EXPECT_NEAR(camera->positionDamping, base + 0.1f, 1e-4f);
    // The full 0.3 takes 0.6 s, or 30 frames, so these 50 run well past it and would reveal an
    // overshoot.
    RunFrames(50);
    EXPECT_FLOAT_EQ(camera->positionDamping, base + 0.3f) << "stops exactly at the target";
    input.ReleaseKey(KeyCode::LeftShift);
    RunFrames(100);
    EXPECT_FLOAT_EQ(camera->positionDamping, base);
}

TEST_F(NOSTest, WithoutATruckControllerItDoesNothing) {
    // Capturing starts before the scene is built so that errors logged during startup are counted
    // too.
    eng::LogCapture log;
    // The truck pointer stays null in this test, so only the nitro, flame and camera may be used.
    Build(false);
    nos->StartNOS();
    EXPECT_FALSE(nos->applied());
    EXPECT_FALSE(flame->isPlaying());
    const float damping = camera->positionDamping;
    RunFrames(20);
    EXPECT_EQ(camera->positionDamping, damping);
    nos->StopNOS();
    EXPECT_EQ(log.countOf(eng::LogLevel::Error), 0);
}

}  // namespace
