/*
 * Checks how a Rigidbody answers forces, constraints, kinematic moves, teleports, copying,
 * sleeping and bad input. Each test builds its bodies in LoadScene, acts on them through a raw
 * pointer, advances the world with RunFrames or RunSeconds, and reads the state back. The expected
 * numbers assume that one frame is one physics step of 0.02 s. Gravity and angular drag are
 * switched off where they would blur an exact figure.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsSystem.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace eng;

namespace {

class RigidbodyTest : public test::PhysicsTest {};

// Runs `each` in every FixedUpdate of a helper behaviour.
struct EachStep : Behaviour {
    std::function<void()> each;
    void FixedUpdate() override {
        // Calling an empty std::function throws, so a helper that has been added but not yet given
        // its function does nothing.
        if (each) each();
    }
};

TEST_F(RigidbodyTest, BoxComesToRestOnTheFloorAtItsHalfHeight) {
    GameObject* box = nullptr;
    LoadScene([&](Scene&) {
        Floor(0.0f);
        box = Box("Box", {0.0f, 3.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 10.0f);
    });
    // The 2.5 m fall takes about 0.7 s, which leaves over two seconds for the box to settle.
    RunSeconds(3.0);
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.01f);
    EXPECT_LT(box->GetComponent<Rigidbody>()->velocity().magnitude(), 0.01f);
    EXPECT_NEAR(Quaternion::Angle(box->transform().rotation(), Quaternion::identity()), 0.0f, 0.5f);
}

TEST_F(RigidbodyTest, EachForceModeGivesItsExactVelocityChangeInOneStep) {
    // A 2 kg unit cube: inertia 2 / 6 kg m^2 about each axis.
    struct Case {
        ForceMode mode;
        bool torque;
        float value;
        float want;  // m/s or rad/s after one 0.02 s step
    };
    const float inertia = 2.0f / 6.0f;
    // Force and Impulse are divided by the mass, or by the inertia for torque; Force and
    // Acceleration are scaled by the step. So 10 as a Force on 2 kg gives 10 / 2 * 0.02 = 0.1 m/s,
    // and as an Impulse gives 5 m/s. A torque of 1 as a Force gives 1 / (1/3) * 0.02 = 0.06 rad/s.
    const Case cases[] = {
        {ForceMode::Force, false, 10.0f, 10.0f / 2.0f * 0.02f},
        {ForceMode::Acceleration, false, 10.0f, 10.0f * 0.02f},
        {ForceMode::Impulse, false, 10.0f, 10.0f / 2.0f},
        {ForceMode::VelocityChange, false, 10.0f, 10.0f},
        {ForceMode::Force, true, 1.0f, 1.0f / inertia * 0.02f},
        {ForceMode::Acceleration, true, 1.0f, 1.0f * 0.02f},
        {ForceMode::Impulse, true, 1.0f, 1.0f / inertia},
        {ForceMode::VelocityChange, true, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        Rigidbody* body = nullptr;
        LoadScene([&](Scene&) {
            body = Box("Cube", {0.0f, 10.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 2.0f)->GetComponent<Rigidbody>();
            body->SetUseGravity(false);
            // Angular drag would take a little off the spin within the same step and spoil the
            // torque rows.
            body->SetAngularDrag(0.0f);
        });
        if (c.torque)
            body->AddTorque({0.0f, c.value, 0.0f}, c.mode);
        else
            body->AddForce({c.value, 0.0f, 0.0f}, c.mode);
        RunFrames(1);
        const float got = c.torque ? body->angularVelocity().y : body->velocity().x;
        // The tolerance grows with the expected value above 1, since float error grows with it;
        // below 1 it stays at 1e-4.
        EXPECT_NEAR(got, c.want, 1e-4f * std::max(1.0f, c.want))
            << static_cast<int>(c.mode) << (c.torque ? " torque" : " force");
    }
}

TEST_F(RigidbodyTest, ForceAtAPositionAlsoTurnsTheBody) {
    Rigidbody* body = nullptr;
    LoadScene([&](Scene&) {
        body = Box("Cube", {0.0f, 10.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 2.0f)->GetComponent<Rigidbody>();
        body->SetUseGravity(false);
        body->SetAngularDrag(0.0f);
    });
    // 1 N s along +X applied 0.5 m above the centre: torque r x J = (0, 0.5, 0) x (1, 0, 0) = (0, 0, -0.5).
    body->AddForceAtPosition({1.0f, 0.0f, 0.0f}, {0.0f, 10.5f, 0.0f}, ForceMode::Impulse);
    RunFrames(1);
    EXPECT_NEAR(body->velocity().x, 0.5f, 1e-4f);
    // The impulse of -0.5 over an inertia of 1/3 gives -1.5 rad/s.
    EXPECT_NEAR(body->angularVelocity().z, -0.5f / (2.0f / 6.0f), 1e-3f);
    // A velocity change at a point moves the body by that change whatever its mass.
    body->SetAngularVelocity({});
    // Both velocities are cleared, so the second push is measured from rest. It goes through the
    // centre of mass, where it has no lever arm and must cause no spin.
    body->SetVelocity({});
    body->AddForceAtPosition({0.0f, 0.0f, 3.0f}, body->worldCenterOfMass(), ForceMode::VelocityChange);
    RunFrames(1);
    EXPECT_NEAR(body->velocity().z, 3.0f, 1e-4f);
    EXPECT_NEAR(body->angularVelocity().magnitude(), 0.0f, 1e-4f);
}

TEST_F(RigidbodyTest, PositionFreezesHoldOnWorldAxes) {
    Rigidbody* body = nullptr;
    LoadScene([&](Scene&) {
        body = Box("Cube", {1.0f, 5.0f, 2.0f}, {1.0f, 1.0f, 1.0f}, 1.0f)->GetComponent<Rigidbody>();
        // Turned 40 degrees so that body and world axes differ: a freeze applied along the body's
        // axes would let it drift in world x.
        body->transform().SetRotation(Quaternion::Euler(0.0f, 40.0f, 0.0f));
        body->SetConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionY);
    });
    for (int i = 0; i < 50; ++i) {
        // A force in the default mode acts for one step, so it is added again before each frame.
        // The free axis shows that the push really works.
        body->AddForce({20.0f, 20.0f, 20.0f});
        RunFrames(1);
    }
    EXPECT_FLOAT_EQ(body->position().x, 1.0f);
    EXPECT_FLOAT_EQ(body->position().y, 5.0f);  // gravity and the push both held
    EXPECT_GT(body->position().z, 3.0f);
}

TEST_F(RigidbodyTest, RotationFreezesHoldAboutTheBodyAxes) {
    Rigidbody* body = nullptr;
    LoadScene([&](Scene&) {
        body = Box("Cube", {0.0f, 5.0f, 0.0f}, {1.0f, 2.0f, 3.0f}, 1.0f)->GetComponent<Rigidbody>();
        body->SetUseGravity(false);
        body->transform().SetRotation(Quaternion::Euler(0.0f, 45.0f, 0.0f));  // body x is not world x
        body->SetConstraints(RigidbodyConstraints::FreezeRotationX);
    });
    const Vector3 startRight = body->transform().right();
    for (int i = 0; i < 50; ++i) {
        // Pushes about the frozen body axis and about the vertical together. The first part must
        // be removed while the second still turns the body.
        body->AddTorque(body->transform().right() * 5.0f + Vector3::up() * 2.0f);
        RunFrames(1);
        // Checked after every step, because the frozen axis turns with the body and a freeze tied
        // to its starting direction would leak spin as it moved.
        ASSERT_NEAR(Vector3::Dot(body->angularVelocity(), body->transform().right()), 0.0f, 1e-4f);
    }
    // It turned about the vertical, never about its own x: its x axis stays level.
    EXPECT_GT(body->angularVelocity().magnitude(), 0.5f);
    EXPECT_NEAR(body->transform().right().y, 0.0f, 1e-3f);
    EXPECT_GT(Vector3::Angle(startRight, body->transform().right()), 10.0f);

    // Set while the body is still spinning, so the freeze must stop existing motion as well as
    // resist new torque. At the 0.5 rad/s checked above, 20 steps would otherwise turn it by more
    // than 11 degrees.
    body->SetConstraints(RigidbodyConstraints::FreezeRotation);
    const Quaternion held = body->rotation();
    for (int i = 0; i < 20; ++i) {
        body->AddTorque({3.0f, -4.0f, 5.0f});
        RunFrames(1);
    }
    EXPECT_NEAR(Quaternion::Angle(held, body->rotation()), 0.0f, 0.01f);
}

TEST_F(RigidbodyTest, KinematicMovePushesADynamicBoxAndKeepsItsPath) {
    Rigidbody* pusher = nullptr;
    GameObject* crate = nullptr;
    LoadScene([&](Scene&) {
        Floor(0.0f);
        // Its underside is 0.1 m above the floor, so the floor neither rubs nor lifts it. The mass
        // is there to make Box add the Rigidbody that is then set kinematic.
        GameObject* p = Box("Pusher", {-3.0f, 0.6f, 0.0f}, {1.0f, 1.0f, 1.0f}, 1.0f);
        pusher = p->GetComponent<Rigidbody>();
        pusher->SetIsKinematic(true);
        crate = Box("Crate", {0.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 1.0f}, 5.0f);
        p->AddComponent<EachStep>()->each = [pusher] {
            // Each step asks for 0.04 m, which is 2 m/s; over 150 steps the pusher goes from x =
            // -3 to 3.
            pusher->MovePosition(pusher->position() + Vector3{2.0f * 0.02f, 0.0f, 0.0f});
        };
    });
    RunSeconds(3.0);
    // The pusher went 6 m in 3 s, undeflected; the crate was shoved ahead of it.
    EXPECT_NEAR(pusher->position().x, 3.0f, 0.05f);
    EXPECT_NEAR(pusher->position().y, 0.6f, 1e-4f);
    EXPECT_NEAR(pusher->velocity().x, 2.0f, 0.05f);
    // The centres of two touching unit boxes are 1 m apart, and 0.9 allows for slight overlap.
    EXPECT_GT(crate->transform().position().x, pusher->position().x + 0.9f);
}

TEST_F(RigidbodyTest, SwitchingKinematicAndDynamicStopsAndReleasesTheBody) {
    Rigidbody* body = nullptr;
    LoadScene([&](Scene&) {
        body = Box("Cube", {0.0f, 10.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 1.0f)->GetComponent<Rigidbody>();
        body->SetIsKinematic(true);
    });
    RunSeconds(0.5);
    EXPECT_FLOAT_EQ(body->position().y, 10.0f);
    body->SetIsKinematic(false);
    RunSeconds(0.5);
    // Half a second of free fall covers about 1.2 m and reaches 4.9 m/s, so both limits leave some
    // room. A body that was still kinematic would fail them.
    EXPECT_LT(body->position().y, 9.0f);
    EXPECT_LT(body->velocity().y, -4.0f);
    // The body is falling at nearly 5 m/s here. Turning kinematic must drop that speed, or the
    // height would go on changing.
    body->SetIsKinematic(true);
    const float held = body->position().y;
    RunSeconds(0.5);
    EXPECT_FLOAT_EQ(body->position().y, held);
}

TEST_F(RigidbodyTest, MovingTheTransformTeleportsTheBody) {
    Rigidbody* body = nullptr;
    LoadScene([&](Scene&) {
        Floor(0.0f);
        body = Box("Cube", {0.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 1.0f}, 1.0f)->GetComponent<Rigidbody>();
    });
    // The body is at rest on the floor first, so the move must also get a settled body falling
    // again.
    RunSeconds(1.0);
    body->transform().SetPosition({20.0f, 5.0f, -3.0f});
    RunFrames(1);
    EXPECT_NEAR(body->position().x, 20.0f, 1e-4f);
    EXPECT_NEAR(body->position().z, -3.0f, 1e-4f);
    EXPECT_LT(body->position().y, 5.0f);  // falling from the new place
    // The 4.5 m drop takes just under 1 s. The floor reaches 50 m each way, so it lies under the
    // new place too.
    RunSeconds(2.0);
    EXPECT_NEAR(body->position().y, 0.5f, 0.01f);
}

TEST_F(RigidbodyTest, CopiedBodyStartsAtRest) {
    Rigidbody* body = nullptr;
    LoadScene([&](Scene&) {
        body = Box("Cube", {0.0f, 50.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 3.0f)->GetComponent<Rigidbody>();
        body->SetDrag(0.5f);
    });
    body->SetVelocity({5.0f, 0.0f, 0.0f});
    RunFrames(5);
    // The 10 m offset keeps the copy clear of the original, so no contact can give it speed.
    GameObject* copy = Instantiate(body->gameObject(), body->position() + Vector3{0.0f, 0.0f, 10.0f},
                                   Quaternion::identity());
    auto* copied = copy->GetComponent<Rigidbody>();
    // Read before any step: settings such as mass and drag are copied, but the motion of the
    // source is not.
    EXPECT_EQ(copied->velocity(), Vector3::zero());
    EXPECT_FLOAT_EQ(copied->mass(), 3.0f);
    EXPECT_FLOAT_EQ(copied->drag(), 0.5f);
    const Vector3 start = copy->transform().position();
    RunFrames(1);
    EXPECT_NEAR(copied->velocity().x, 0.0f, 1e-5f);
    EXPECT_LT(copy->transform().position().y, start.y);
    // The original keeps moving: six steps of drag 0.5 leave 5 / 1.01^6, about 4.7 m/s.
    EXPECT_GT(body->velocity().x, 4.0f);
}

TEST_F(RigidbodyTest, CentreOfMassFollowsTheCollidersUntilSetAndSettingItKeepsThePose) {
    Rigidbody* body = nullptr;
    LoadScene([&](Scene&) {
        GameObject* root = Box("Body", {0.0f, 10.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 2.0f);
        body = root->GetComponent<Rigidbody>();
        body->SetUseGravity(false);
        GameObject* child = GameObject::Create("Weight", &root->transform());
        child->transform().SetLocalPosition({2.0f, 0.0f, 0.0f});
        // The child is the same size as the root box and 2 m along x, so the shared centre lies at
        // (0 + 2) / 2 = 1.
        child->AddComponent<BoxCollider>()->SetSize({1.0f, 1.0f, 1.0f});
    });
    RunFrames(1);
    // Two equal boxes: the centre of mass lies halfway between them.
    EXPECT_NEAR(body->centerOfMass().x, 1.0f, 1e-5f);

    body->SetCenterOfMass({0.0f, 0.0f, 0.0f});
    // The position is that of the object, not of the centre of mass, so moving the centre must not
    // shift it.
    EXPECT_EQ(body->position(), (Vector3{0.0f, 10.0f, 0.0f}));
    body->AddForce({0.0f, 0.0f, 10.0f});  // through the new centre: no turn
    RunFrames(5);
    EXPECT_NEAR(body->angularVelocity().magnitude(), 0.0f, 1e-5f);
    EXPECT_NEAR(body->position().x, 0.0f, 1e-5f);

    // Drops the value set by hand, so the next step must show the centre worked out from the
    // colliders again.
    body->ResetCenterOfMass();
    RunFrames(1);
    EXPECT_NEAR(body->centerOfMass().x, 1.0f, 1e-5f);
}

TEST_F(RigidbodyTest, DragSlowsByItsFactorEveryStep) {
    Rigidbody* body = nullptr;
    LoadScene([&](Scene&) {
        body = Box("Cube", {0.0f, 10.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 1.0f)->GetComponent<Rigidbody>();
        body->SetUseGravity(false);
        body->SetDrag(2.0f);
    });
    body->SetVelocity({10.0f, 0.0f, 0.0f});
    RunFrames(10);
    // Each step multiplies the speed by 1 / (1 + 2 * 0.02) = 1 / 1.04, which leaves about 6.756
    // after ten. Smooth exponential decay would give 6.703, so the tolerance tells the two apart.
    EXPECT_NEAR(body->velocity().x, 10.0f * std::pow(1.0f / (1.0f + 2.0f * 0.02f), 10.0f), 1e-3f);
}

TEST_F(RigidbodyTest, AngularSpeedIsCappedAtTheMaximum) {
    Rigidbody* body = nullptr;
    LoadScene([&](Scene&) {
        body = Box("Cube", {0.0f, 10.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 1.0f)->GetComponent<Rigidbody>();
        body->SetUseGravity(false);
        body->SetMaxAngularVelocity(2.0f);
    });
    for (int i = 0; i < 30; ++i) {
        // With an inertia of 1/6 this torque adds 100 * 6 * 0.02 = 12 rad/s per step, so the cap
        // of 2 is already met in the first one.
        body->AddTorque({0.0f, 100.0f, 0.0f});
        RunFrames(1);
    }
    EXPECT_NEAR(body->angularVelocity().magnitude(), 2.0f, 1e-3f);
}

TEST_F(RigidbodyTest, RestingBodySleepsAndAForceWakesIt) {
    Rigidbody* body = nullptr;
    LoadScene([&](Scene&) {
        Floor(0.0f);
        body = Box("Cube", {0.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 1.0f}, 1.0f)->GetComponent<Rigidbody>();
    });
    RunSeconds(4.0);
    EXPECT_TRUE(body->isSleeping());
    // 500 N on 1 kg adds 10 m/s in one step, far more than floor friction can take away, so the
    // body is clearly moving when it is read.
    body->AddForce({0.0f, 0.0f, 500.0f});
    RunFrames(1);
    EXPECT_FALSE(body->isSleeping());
    EXPECT_GT(body->velocity().z, 1.0f);
}

TEST_F(RigidbodyTest, BadInputIsLoggedOnceAndIgnored) {
    Rigidbody* body = nullptr;
    LoadScene([&](Scene&) {
        body = Box("Cube", {0.0f, 10.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 4.0f)->GetComponent<Rigidbody>();
        // Without gravity the body must stay exactly at rest, so any change below would come from
        // the bad input.
        body->SetUseGravity(false);
    });
    // Created before the first bad call, so that the warnings counted below include them.
    LogCapture log;
    const float nan = std::nanf("");
    const float inf = std::numeric_limits<float>::infinity();
    body->SetMass(0.0f);
    body->SetMass(-3.0f);
    EXPECT_FLOAT_EQ(body->mass(), 4.0f);
    for (int i = 0; i < 3; ++i) {
        body->AddForce({nan, 0.0f, 0.0f});
        body->AddTorque({0.0f, inf, 0.0f});
        body->SetVelocity({0.0f, nan, 0.0f});
        body->SetAngularVelocity({inf, 0.0f, 0.0f});
        body->MovePosition({nan, nan, nan});
    }
    RunFrames(3);
    EXPECT_EQ(body->velocity(), Vector3::zero());
    EXPECT_EQ(body->angularVelocity(), Vector3::zero());
    EXPECT_EQ(body->position(), (Vector3{0.0f, 10.0f, 0.0f}));
    // Warnings are limited per kind of input, not per call: two bad masses give one warning, and
    // the 15 calls in the loop give five.
    EXPECT_EQ(log.countOf(LogLevel::Warning),
              6);  // mass, force, torque, velocity, angular velocity, position

    // Faster than 1000 m/s is clamped and logged once.
    body->SetVelocity({3000.0f, 0.0f, 0.0f});
    body->AddForce({0.0f, 5000.0f, 0.0f}, ForceMode::VelocityChange);
    RunFrames(1);
    // The limit applies to the length of the velocity. Clamping each axis to 1000 by itself would
    // give about 1414.
    EXPECT_NEAR(body->velocity().magnitude(), 1000.0f, 0.5f);
    EXPECT_TRUE(log.contains("1000 m/s"));
    const Vector3 p = body->position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));

    // A NaN written into the object's pose never reaches the body, which puts the object back.
    body->SetVelocity({});
    body->transform().SetPosition({nan, 0.0f, 0.0f});
    RunFrames(2);
    EXPECT_TRUE(log.contains("NaN or infinite pose"));
    EXPECT_TRUE(std::isfinite(body->position().x));
    // The body must keep its last good height, not the 0 that was written together with the NaN.
    EXPECT_NEAR(body->position().y, p.y, 1e-3f);
}

}  // namespace
