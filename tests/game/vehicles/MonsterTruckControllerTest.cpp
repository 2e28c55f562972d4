/*
 * Puts the hinge-jointed trucks through three sets of checks: the controller's rules one at a
 * time, the truck templates at rest and on flat ground, and those templates over ramps and through
 * the timed drive test. In general a test loads a scene, lets physics run for some frames and
 * reads joints, bodies or poses; a frame is 0.02 s, so 50 make a second. A truck listens to keys
 * unless externallyControlled is set, after which throttle and steer are written directly. The
 * on-screen wheel's value is global and outlives scenes, so it has to be put back after use.
 */
#include <array>
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "content/trucks/TruckStats.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/InputDriver.h"
#include "engine/math/Mathf.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/SphereCollider.h"
#include "game/vehicles/CarControls.h"
#include "game/vehicles/DriveTest.h"
#include "game/vehicles/MonsterTruckController.h"
#include "game/vehicles/NOS.h"
#include "game/vehicles/SteeringWheel.h"
#include "tests/game/vehicles/DriveFixture.h"

namespace {

using eng::KeyCode;
using eng::RigidbodyConstraints;
using eng::Vector3;
using game::MonsterTruckController;

class MonsterTruckControllerTest : public vehicletest::DriveFixture {
protected:
    // The value is global, so a turn left over at the end of a test would steer the trucks of
    // later ones.
    ~MonsterTruckControllerTest() override { game::steeringWheel::input = 0.0f; }

    // A hinge truck of the catalogue on flat ground, settled on its wheels.
    MonsterTruckController& Truck(int index = 0, Vector3 at = {}) {
        MonsterTruckController* c = nullptr;
        LoadScene([&](eng::Scene&) {
            BuildGround();
            eng::GameObject* t = eng::Instantiate(*eng::Resources::Load("HingeVehicles/Buggy" + std::to_string(index)),
                                                  at + Vector3{0.0f, 0.3f, 0.0f}, eng::Quaternion::identity());
            c = t->GetComponent<MonsterTruckController>();
        });
        // One second lets the truck drop the 0.3 m it spawns above the ground and come to rest.
        // The returned reference is good only until the next scene load.
        RunFrames(50);
        return *c;
    }
    void Hold(std::initializer_list<KeyCode> keys) {
        for (KeyCode k : keys) input.PressKey(k);
    }
    void LetGo(std::initializer_list<KeyCode> keys) {
        for (KeyCode k : keys) input.ReleaseKey(k);
    }
    static bool Locked(const eng::HingeJoint& wheel) {
        return wheel.body()->constraints() == RigidbodyConstraints::FreezeRotationX;
    }
    // Angles wrap round, so two yaws are compared through DeltaAngle and not subtracted: from 350
    // to 20 is a turn of 30, not -330.
    static float Yaw(const MonsterTruckController& c) { return c.transform().eulerAngles().y; }

    eng::InputDriver input;
};

TEST_F(MonsterTruckControllerTest, PedalsSetTheWheelMotorsLocksAndGripAsTheyShould) {
    struct Case {
        const char* what;
        std::vector<KeyCode> keys;
        float writtenThrottle;  // < 0: the keys drive
        bool allWheelBrake;
        enum { None, Torque, Nitro } force;
        std::array<bool, 4> locked;
        float grip;  // of the starting friction
    };
    // Wheels 2 and 3 lock under the plain brake and the handbrake, and allWheelBrake adds 0 and 1.
    // The brake also cuts the motor force, while the handbrake leaves it on and multiplies the
    // grip by 4. A throttle of 0.04 is too small to drive, so the motors go slack and the truck
    // rolls.
    const std::vector<Case> cases = {
        {"throttle 0.04 rolls free", {}, 0.04f, false, Case::None, {false, false, false, false}, 1.0f},
        {"full throttle", {KeyCode::W}, -1.0f, false, Case::Torque, {false, false, false, false}, 1.0f},
        {"brake wins over throttle", {KeyCode::W, KeyCode::Space}, -1.0f, false, Case::None, {false, false, true, true}, 1.0f},
        {"brake on all four", {KeyCode::W, KeyCode::Space}, -1.0f, true, Case::None, {true, true, true, true}, 1.0f},
        {"handbrake keeps the motors", {KeyCode::W, KeyCode::LeftControl}, -1.0f, false, Case::Torque, {false, false, true, true}, 4.0f},
        {"nitro alone drives flat out", {KeyCode::LeftShift}, -1.0f, false, Case::Nitro, {false, false, false, false}, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MonsterTruckController& t = Truck();
        t.allWheelBrake = c.allWheelBrake;
        const float torque = t.torque, speed = t.angularSpeed;
        if (c.writtenThrottle >= 0.0f) {
            t.externallyControlled = true;
            t.throttle = c.writtenThrottle;
        }
        for (KeyCode k : c.keys) input.PressKey(k);
        RunFrames(30);  // the throttle has come all the way up
        for (int i = 0; i < 4; ++i) {
            const eng::HingeJoint& wheel = *t.wheelJoints[static_cast<size_t>(i)];
            const eng::JointMotor m = wheel.motor();
            switch (c.force) {
                case Case::None: EXPECT_EQ(m.force, 0.0f) << "wheel " << i; break;
                case Case::Torque: EXPECT_EQ(m.force, torque) << "wheel " << i; break;
                case Case::Nitro:
                    EXPECT_FLOAT_EQ(m.force, torque * 1.3f) << "wheel " << i;
                    EXPECT_FLOAT_EQ(m.targetVelocity, speed * 1.3f) << "full target speed with no throttle";
                    break;
            }
            // A motor without force pulls towards no speed, so the rows with None leave the target
            // unchecked.
            if (c.force == Case::Torque) {
                EXPECT_FLOAT_EQ(m.targetVelocity, speed);
            }
            EXPECT_EQ(Locked(wheel), c.locked[static_cast<size_t>(i)]) << "wheel " << i;
        }
        // Grip is measured against the friction the truck started with, so the handbrake row wants
        // 4 times that value and the others exactly 1.
        EXPECT_FLOAT_EQ(t.WheelMaterial->dynamicFriction, c.grip * t.WheelDefaultFriction);
        EXPECT_FLOAT_EQ(t.WheelMaterial->staticFriction, c.grip * t.WheelDefaultFriction);
        // Maximum lets the higher friction of the two touching surfaces count, so a slippery
        // ground cannot lower the tyre's grip.
        EXPECT_EQ(t.WheelMaterial->frictionCombine, eng::PhysicMaterialCombine::Maximum);
        for (KeyCode k : c.keys) input.ReleaseKey(k);
        RunFrames(1);
    }
}

TEST_F(MonsterTruckControllerTest, TheFourWheelsShareOnePrivateCopyOfTheirMaterial) {
    MonsterTruckController& t = Truck();
    ASSERT_TRUE(t.WheelMaterial);
    // The suffix tells the truck's own copy from the asset it was made from; scaling friction on
    // the asset would reach other trucks using it.
    EXPECT_EQ(t.WheelMaterial->name, "HingeTyre (Instance)");
    for (auto& j : t.wheelJoints) EXPECT_EQ(j->GetComponent<eng::Collider>()->sharedMaterial(), t.WheelMaterial);
    // A second truck's handbrake never changes this one's grip.
    auto* other = eng::Instantiate(*eng::Resources::Load("HingeVehicles/Buggy0"), {8.0f, 0.3f, 0.0f},
                                   eng::Quaternion::identity());
    RunFrames(2);
    EXPECT_NE(other->GetComponent<MonsterTruckController>()->WheelMaterial, t.WheelMaterial);
}

TEST_F(MonsterTruckControllerTest, TheOnScreenWheelOverridesTheKeysOnlyWhenItIsTurned) {
    struct Case {
        const char* what;
        float wheel;
        bool rightKey;
        int frames;
        float want;
    };
    // Keys move the steering by 4 x 0.02 = 0.08 a frame: 5 frames give 0.4, and 20 would give 1.6
    // but stop at the full lock of 1. The on-screen wheel skips this ramp, so one frame is enough
    // for -0.3.
    const Case cases[] = {
        {"keys turn at four locks a second", 0.0f, true, 5, 0.4f},
        {"and reach full lock", 0.0f, true, 20, 1.0f},
        {"a turned wheel takes over at once", -0.3f, true, 1, -0.3f},
        // A wheel with no travel (its maximum at 0) reads 0, so the keys keep steering.
        {"a wheel without travel", game::steeringWheel::InputFor(45.0f, 0.0f), true, 20, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MonsterTruckController& t = Truck();
        game::steeringWheel::input = c.wheel;
        input.SetKey(KeyCode::D, c.rightKey);
        RunFrames(c.frames);
        EXPECT_NEAR(t.horizontalInput, c.want, 1e-4f);
        EXPECT_NEAR(t.steeringJoint[0]->spring().targetPosition, c.want * t.MaxTurnAngle, 1e-3f);
        // Joint 3 turns the opposite way by half as much: an input of 0.4 asks for 0.4 of
        // MaxTurnAngle at joint 0 and -0.2 of it here.
        EXPECT_NEAR(t.steeringJoint[3]->spring().targetPosition, -0.5f * c.want * t.MaxTurnAngle, 1e-3f);
        input.SetKey(KeyCode::D, false);
        game::steeringWheel::input = 0.0f;
    }
}

TEST_F(MonsterTruckControllerTest, DrivesTurnsAndStopsInARealWorld) {
    MonsterTruckController& t = Truck();
    const Vector3 start = t.transform().position();
    Hold({KeyCode::W});
    RunFrames(150);
    const Vector3 moved = t.transform().position() - start;
    EXPECT_GT(moved.z, 30.0f) << "forwards";
    EXPECT_LT(std::fabs(moved.x), 3.0f) << "and straight";
    EXPECT_GT(t.speed(), 50.0f);

    // DeltaAngle folds the turn into -180 to 180, so a truck that spun round by 200 degrees would
    // read as -160 and fail the check below.
    const float heading = Yaw(t);
    Hold({KeyCode::D});
    // up().y is the cosine of the lean from upright: 1 standing, 0.9 at about 26 degrees, 0 on its
    // side. Taking the lowest over the frames catches a tip that rights itself before the end.
    float lowestUp = 1.0f;
    for (int i = 0; i < 100; ++i) {
        RunFrames(1);
        lowestUp = std::min(lowestUp, t.transform().up().y);
    }
    // At this pace the lock has narrowed to what the tyres can hold: a firm turn, not a pirouette.
    EXPECT_GT(eng::Mathf::DeltaAngle(heading, Yaw(t)), 30.0f) << "a right turn";
    EXPECT_GT(lowestUp, 0.9f) << "on its wheels all the way round";

    LetGo({KeyCode::W, KeyCode::D});
    Hold({KeyCode::Space});
    RunFrames(150);
    EXPECT_LT(std::fabs(t.speed()), 1.0f) << "stopped";
    EXPECT_GT(t.transform().up().y, 0.95f);
}

TEST_F(MonsterTruckControllerTest, ResetLiftsTheTruckAMetreAndStandsItUpKeepingItsHeading) {
    MonsterTruckController& t = Truck();
    t.transform().SetRotation(eng::Quaternion::Euler(25.0f, 70.0f, 40.0f));
    RunFrames(1);
    const Vector3 before = t.transform().position();
    const float heading = Yaw(t);
    ASSERT_NEAR(eng::Mathf::DeltaAngle(heading, 70.0f), 0.0f, 1.0f);
    // No frame runs before the checks, so the reset has to change the pose within the call.
    t.ResetTruck();
    EXPECT_NEAR(t.transform().position().y, before.y + 1.0f, 1e-4f);
    EXPECT_NEAR(t.transform().up().y, 1.0f, 1e-4f);
    EXPECT_NEAR(eng::Mathf::DeltaAngle(Yaw(t), heading), 0.0f, 0.01f);

    // Pressing R does it too, and the truck comes down on its wheels in one piece.
    t.transform().SetRotation(eng::Quaternion::Euler(0.0f, 70.0f, 120.0f));
    RunFrames(1);
    Hold({KeyCode::R});
    RunFrames(2);
    LetGo({KeyCode::R});
    RunFrames(100);
    EXPECT_GT(t.transform().up().y, 0.95f);
    // A wheel's parent is its knuckle. A lift that moved the root but left the joined bodies
    // behind would pull the two apart, and this distance would show it.
    for (auto& w : t.wheelJoints)
        EXPECT_LT(Vector3::Distance(w->transform().position(), w->transform().parent()->position()), 0.05f)
            << "each wheel still on its knuckle";
}

TEST_F(MonsterTruckControllerTest, DownForcePressesOnlyOnTheGroundOrWhenNotRising) {
    struct Case {
        const char* what;
        Vector3 at;
        Vector3 velocity;
        bool pressed;
    };
    const Case cases[] = {
        {"high and rising", {0.0f, 30.0f, 0.0f}, {0.0f, 20.0f, 0.0f}, false},
        {"high and falling", {0.0f, 30.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::Rigidbody* body = nullptr;
        MonsterTruckController* truck = nullptr;
        LoadScene([&](eng::Scene&) {
            BuildGround();
            // A plain box without joints takes the truck's place, so the controller has to run
            // with no wheels. Gravity is off so that the down force is the only pull on the
            // vertical speed.
            auto* go = eng::GameObject::Create("Lump");
            go->transform().SetPosition(c.at);
            body = go->AddComponent<eng::Rigidbody>();
            body->SetMass(100.0f);
            body->SetUseGravity(false);
            go->AddComponent<eng::BoxCollider>();
            truck = go->AddComponent<MonsterTruckController>();
            truck->downForce = 1000.0f;  // 10 m/s/s on 100 kg
        });
        RunFrames(1);
        body->SetVelocity(c.velocity);
        RunFrames(1);
        const float dv = body->velocity().y - c.velocity.y;
        // 1000 N on 100 kg over one 0.02 s step is 10 x 0.02 = 0.2 m/s downwards.
        EXPECT_NEAR(dv, c.pressed ? -0.2f : 0.0f, 1e-3f);
    }
}

TEST_F(MonsterTruckControllerTest, TheCentreOfMassMovesToItsMarkerWhileTouching) {
    eng::Rigidbody* body = nullptr;
    LoadScene([&](eng::Scene&) {
        BuildGround();
        auto* go = eng::GameObject::Create("Lump");
        go->transform().SetPosition({0.0f, 1.0f, 0.0f});
        body = go->AddComponent<eng::Rigidbody>();
        go->AddComponent<eng::BoxCollider>();
        auto* marker = eng::GameObject::Create("CenterOfMass", &go->transform());
        marker->transform().SetLocalPosition({0.0f, -0.3f, 0.2f});
        auto* truck = go->AddComponent<MonsterTruckController>();
        truck->centerOfMass = &marker->transform();
        truck->downForce = 0.0f;
    });
    // Five frames are 0.1 s, in which the box falls only about 5 cm from its 1 m, so it has not
    // touched down yet.
    RunFrames(5);
    EXPECT_EQ(body->centerOfMass(), Vector3::zero()) << "in the air";
    RunFrames(60);
    EXPECT_NEAR(Vector3::Distance(body->centerOfMass(), {0.0f, -0.3f, 0.2f}), 0.0f, 1e-5f) << "landed";
    // At 15 m/s the box is nearly 3 m up after these ten frames, so the contact is gone and the
    // shift has to be undone.
    body->SetVelocity({0.0f, 15.0f, 0.0f});
    RunFrames(10);
    EXPECT_EQ(body->centerOfMass(), Vector3::zero()) << "off the ground again";
}

TEST_F(MonsterTruckControllerTest, OnlyARaceGivesAnOpponentAPushAndFreeModeNone) {
    float seen[2] = {};
    for (int race = 0; race < 2; ++race) {
        // The mode has to be stored before the truck is loaded, because col_value is already
        // expected to reflect it once the truck has settled.
        eng::PreferenceStore::SetString("Mode", race ? "Race" : "Free Mode");
        MonsterTruckController& t = Truck();
        EXPECT_EQ(t.col_value, race ? 1.0f : 0.0f);
        t.externallyControlled = true;
        auto* opponent = eng::GameObject::Create("Opponent");
        opponent->SetTag("Opponent");
        opponent->transform().SetPosition({0.0f, 1.6f, 12.0f});
        auto* body = opponent->AddComponent<eng::Rigidbody>();
        body->SetMass(100000.0f);  // the crash alone barely moves it; the push is a velocity change
        body->SetUseGravity(false);
        opponent->AddComponent<eng::BoxCollider>()->SetSize({4.0f, 1.4f, 1.0f});
        float best = 0.0f;
        for (int i = 0; i < 150; ++i) {
            t.throttle = 1.0f;
            RunFrames(1);
            best = std::max(best, Vector3::Dot(body->velocity(), Vector3::forward()));
        }
        seen[race] = best;
        EXPECT_EQ(t.RB_Col.get(), body) << "the opponent last hit";
    }
    // The two runs differ only in the mode, so the gap between them is the push itself without the
    // force of the crash.
    EXPECT_LT(seen[0], 0.4f) << "free mode: the crash alone";
    EXPECT_GT(seen[1], seen[0] + 0.7f) << "a race adds a velocity change of about 1 m/s";
}

TEST_F(MonsterTruckControllerTest, SwitchedOffItsMapGoesQuietAndItsWheelsLetGo) {
    MonsterTruckController& t = Truck();
    Hold({KeyCode::W});
    RunFrames(30);
    ASSERT_GT(t.wheelJoints[0]->motor().force, 0.0f);
    // The checks follow with no frame between, so switching off has to clear the motors itself.
    // Left to a later frame, the last force would stay on the wheels in the meantime.
    t.SetEnabled(false);
    EXPECT_FALSE(t.inputs->Car().enabled());
    for (auto& w : t.wheelJoints) EXPECT_EQ(w->motor().force, 0.0f);
    t.SetEnabled(true);
    EXPECT_TRUE(t.inputs->Car().enabled());
    RunFrames(5);
    EXPECT_GT(t.wheelJoints[0]->motor().force, 0.0f) << "the held key counts again";
}

TEST_F(MonsterTruckControllerTest, EnginePitchRisesWithTheThrottleAndFollowsTheNitro) {
    struct Case {
        const char* what;
        std::vector<KeyCode> keys;
        float share;  // of the pitch range above minPitch, standing still
    };
    // Standing still: the share is |(0 + value) x 20| / 50.
    const std::vector<Case> cases = {
        {"idle", {}, 0.0f},
        {"full throttle", {KeyCode::W}, 0.4f},
        {"nitro alone", {KeyCode::LeftShift}, 0.4f},
        {"full reverse", {KeyCode::S}, 0.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::AudioSource* sound = nullptr;
        MonsterTruckController* truck = nullptr;
        LoadScene([&](eng::Scene&) {
            auto* go = eng::GameObject::Create("Bench");
            // A kinematic body stays put whatever the keys ask, which keeps the speed term of the
            // pitch at 0.
            go->AddComponent<eng::Rigidbody>()->SetIsKinematic(true);
            sound = go->AddComponent<eng::AudioSource>();
            truck = go->AddComponent<MonsterTruckController>();
            truck->engineSound = sound;
            go->AddComponent<game::NOS>();
        });
        RunFrames(1);
        for (KeyCode k : c.keys) input.PressKey(k);
        RunFrames(40);
        // Full reverse gives |(0 - 1) x 20| / 50 = 0.4, the same as full throttle, since the sign
        // is dropped. With a pitch range of 1 to 2 that would be a pitch of 1.4.
        EXPECT_NEAR(sound->pitch(), truck->minPitch + c.share * (truck->maxPitch - truck->minPitch), 1e-4f);
        for (KeyCode k : c.keys) input.ReleaseKey(k);
        RunFrames(1);
    }
}

}  // namespace

namespace {

using game::MonsterTruckController;
using eng::Vector3;

class HingeTruckTemplatesTest : public vehicletest::DriveFixture {};

// Distance from a point to an axis-aligned box given by its centre and size.
float DistanceToBox(Vector3 p, Vector3 centre, Vector3 size) {
    // Each axis gives how far the point lies beyond the half size, or 0 within it, so a point
    // inside the box has distance 0. For a box of size 2 at the origin, the point (4, 5, 0) is 3
    // and 4 beyond, which makes 5.
    const Vector3 h = size * 0.5f;
    const Vector3 d{std::max(std::fabs(p.x - centre.x) - h.x, 0.0f), std::max(std::fabs(p.y - centre.y) - h.y, 0.0f),
                    std::max(std::fabs(p.z - centre.z) - h.z, 0.0f)};
    return d.magnitude();
}

TEST_F(HingeTruckTemplatesTest, EveryHingeTruckKeepsItsWheelsClearOfItsChassis) {
    LoadGround();
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const eng::GameObject* t = eng::Resources::Load("HingeVehicles/Buggy" + std::to_string(i));
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->CompareTag("Player"));
        const auto* c = t->GetComponent<MonsterTruckController>();
        ASSERT_NE(c, nullptr);
        std::vector<eng::BoxCollider*> boxes;
        t->transform().Find("Body")->gameObject().GetComponentsInChildren(boxes, true);
        ASSERT_FALSE(boxes.empty());
        for (int w = 0; w < 4; ++w) {
            const eng::HingeJoint* wheel = c->wheelJoints[static_cast<size_t>(w)].get();
            const eng::HingeJoint* knuckle = c->steeringJoint[static_cast<size_t>(w)].get();
            ASSERT_TRUE(wheel && knuckle);
            // The chain runs from wheel to knuckle to chassis body; a wheel joined straight to the
            // chassis would spin but not steer.
            EXPECT_EQ(wheel->connectedBody(), knuckle->body()) << "each wheel turns on its knuckle";
            EXPECT_EQ(knuckle->connectedBody(), t->GetComponent<eng::Rigidbody>());
            const float r = wheel->GetComponent<eng::SphereCollider>()->radius();
            // The hub is brought into the truck's own space, where the boxes' centres and sizes
            // are read as they stand. That fits only while the box objects share the root's
            // origin, axes and scale.
            const Vector3 hub = t->transform().InverseTransformPoint(wheel->transform().position());
            for (const eng::BoxCollider* b : boxes)
                EXPECT_GT(DistanceToBox(hub, b->center(), b->size()), r + 0.02f) << "wheel " << w;
        }
    }
}

TEST_F(HingeTruckTemplatesTest, EveryHingeTruckSteersStandingStillAndDrivesStraight) {
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        MonsterTruckController* c = nullptr;
        LoadScene([&](eng::Scene&) {
            BuildGround();
            c = eng::Instantiate(*eng::Resources::Load("HingeVehicles/Buggy" + std::to_string(i)),
                                 Vector3{0.0f, 0.3f, 0.0f}, eng::Quaternion::identity())
                    ->GetComponent<MonsterTruckController>();
        });
        c->externallyControlled = true;
        RunFrames(50);
        // Steering at a standstill is the hard case, as the tyres scrub on the spot. Two seconds
        // have to bring the joint within 4 degrees of full lock.
        c->steer = 1.0f;
        RunFrames(100);
        EXPECT_NEAR(c->steeringJoint[0]->angle(), c->MaxTurnAngle, 4.0f) << "the knuckles turn freely";
        c->steer = 0.0f;
        RunFrames(50);
        const Vector3 start = c->transform().position();
        c->throttle = 1.0f;
        RunFrames(200);
        EXPECT_GT(c->speed(), 0.8f * c->topSpeed());
        EXPECT_GT(c->transform().up().y, 0.97f);
        const Vector3 moved = c->transform().position() - start;
        // Sideways drift is measured along the truck's right axis at the end and has to stay below
        // a tenth of the distance: under 5 m in 50 m.
        EXPECT_LT(std::fabs(Vector3::Dot(moved, c->transform().right())), 0.1f * moved.magnitude()) << "straight on";
    }
}

}  // namespace

namespace {

using game::MonsterTruckController;
using eng::Vector3;

class HingeTruckTerrainTest : public vehicletest::DriveFixture {
protected:
    MonsterTruckController& Spawn(int i, const std::function<void()>& build) {
        MonsterTruckController* c = nullptr;
        LoadScene([&](eng::Scene&) {
            BuildGround();
            // The extra terrain goes in before the truck, so it is there from the first frame.
            build();
            c = eng::Instantiate(*eng::Resources::Load("HingeVehicles/Buggy" + std::to_string(i)),
                                 Vector3{0.0f, 0.3f, 0.0f}, eng::Quaternion::identity())
                    ->GetComponent<MonsterTruckController>();
        });
        c->externallyControlled = true;
        RunFrames(30);
        return *c;
    }
    // At a steady pace down the line x = 0, steering gently.
    static void Cruise(MonsterTruckController& c, float kmh) {
        // The pace is set as a share of the truck's top speed: 40 for a truck that does 80 gives
        // half throttle, and a truck slower than the pace gets full throttle.
        c.throttle = std::clamp(kmh / c.topSpeed(), 0.0f, 1.0f);
        const float heading = Vector3::SignedAngle(Vector3::forward(), c.transform().forward(), Vector3::up());
        // The offset pulls the truck back to the line and the heading keeps it from swinging
        // across. At x = 2 and 5 degrees to the right, -0.1 - 0.1 gives -0.2, the limit to the
        // left.
        c.steer = std::clamp(-0.05f * c.transform().position().x - 0.02f * heading, -0.2f, 0.2f);
    }
};

TEST_F(HingeTruckTerrainTest, EveryHingeTruckClimbsATenDegreeSlope) {
    for (int i = 0; i < 6; ++i) {
        MonsterTruckController& c = Spawn(i, [] { test::rigs::BuildRamp({0.0f, 0.0f, 20.0f}, 10.0f, 80.0f, 20.0f); });
        float highest = 0.0f;
        for (int step = 0; step < 400; ++step) {
            Cruise(c, 40.0f);
            RunFrames(1);
            // On a ten degree slope 8 m of height takes about 46 m of climbing. The peak counts,
            // since a truck may go over the top and be lower at the end.
            highest = std::max(highest, c.transform().position().y);
        }
        EXPECT_GT(highest, 8.0f) << "truck " << i << " went up the slope";
        EXPECT_GT(c.transform().up().y, 0.9f) << "truck " << i;
    }
}

TEST_F(HingeTruckTerrainTest, EveryHingeTruckLandsAJumpOnItsWheels) {
    for (int i = 0; i < 6; ++i) {
        MonsterTruckController& c = Spawn(i, [] { test::rigs::BuildRamp({0.0f, 0.0f, 60.0f}, 15.0f, 12.0f, 10.0f); });
        float airborne = 0.0f, lowestUp = 1.0f;
        for (int step = 0; step < 500; ++step) {
            Cruise(c, 55.0f);
            RunFrames(1);
            const float z = c.transform().position().z;
            // Height alone would also count the drive up the ramp, hence the test on z. Each frame
            // adds 0.02 s, so it takes more than 15 of them to pass the 0.3 s check.
            if (z > 75.0f && c.transform().position().y > 0.5f) airborne += 0.02f;  // past the ramp's top
            // Watching begins at 72, before the counting of flight at 75, so the take-off is
            // covered too. The limit of 0.6 allows a lean of about 53 degrees.
            if (z > 72.0f) lowestUp = std::min(lowestUp, c.transform().up().y);
        }
        EXPECT_GT(airborne, 0.3f) << "truck " << i << " flew";
        EXPECT_GT(lowestUp, 0.6f) << "truck " << i << " stayed on its wheels";
        EXPECT_GT(c.transform().up().y, 0.95f) << "truck " << i;
        EXPECT_LT(c.transform().position().y, 0.3f) << "truck " << i << " came down";
    }
}

TEST_F(HingeTruckTerrainTest, TheDriveTestTakesEveryHingeTruckUpToItsPaceOnItsOwnLineHolder) {
    game::DriveTest* test = nullptr;
    LoadScene([&](eng::Scene&) {
        test = eng::GameObject::Create("DriveTest")->AddComponent<game::DriveTest>();
        for (int i = 0; i < content::TruckStats::kCount; ++i)
            test->trucks.push_back({"HingeVehicles/Buggy" + std::to_string(i), ""});
    });
    // The cap turns a drive test that never finishes into a failed assertion below instead of an
    // endless loop; 200000 frames are 4000 s of simulated time.
    for (int i = 0; i < 200000 && !test->finished(); ++i) RunFrames(1);
    ASSERT_TRUE(test->finished());
    ASSERT_EQ(test->results().size(), static_cast<size_t>(content::TruckStats::kCount));
    for (int i = 0; i < content::TruckStats::kCount; ++i) {
        SCOPED_TRACE(i);
        const game::DriveTestResult& r = test->results()[static_cast<size_t>(i)];
        const float stats = content::TruckStats::ForIndex(i).topSpeed;
        EXPECT_GT(r.zeroTo60, 0.0f);
        // A truck that weaves under the test's steering loses its pace long before this.
        EXPECT_GT(r.topSpeed, 0.5f * stats);
        // The equality checks both ways: a truck that peaked at 96 must have no braking figure,
        // and one that reached 100 must have one.
        EXPECT_EQ(r.brake100To0 > 0.0f, r.topSpeed >= 100.0f) << "a braking figure from every truck that made 100";
        EXPECT_GT(r.lateralG, 0.5f);
        EXPECT_FALSE(r.rolled);
    }
}

}  // namespace
