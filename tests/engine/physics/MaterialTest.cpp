/*
 * Checks how physics materials act in a running simulation and how colliders share or clone them.
 * The friction and bounce tests build a scene in the LoadScene callback, keep a raw body pointer
 * from it, step the world, and compare a measured deceleration, drift or height with figures
 * worked out by hand. The last test needs no stepping and compares pointers, names and fields
 * instead.
 */
#include <gtest/gtest.h>

#include "engine/core/Instantiate.h"
#include "engine/physics/PhysicMaterial.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace eng;

namespace {

class MaterialTest : public test::PhysicsTest {};

// Gives static and dynamic friction the same value, so the expected coefficient does not depend on
// whether the contact is sticking or sliding.
std::shared_ptr<PhysicMaterial> Material(const char* name, float friction, PhysicMaterialCombine combine) {
    auto m = std::make_shared<PhysicMaterial>(name);
    m->dynamicFriction = friction;
    m->staticFriction = friction;
    m->frictionCombine = combine;
    return m;
}

// When the two modes differ, one of them wins and is applied to both values. The table ranks
// Average below Minimum, Minimum below Multiply, and Minimum below Maximum: with 0.2 and 0.6,
// Average against Multiply gives 0.2 * 0.6 = 0.12.
TEST_F(MaterialTest, SlidingFrictionCombinesBothMaterialsByTheStrongerMode) {
    using C = PhysicMaterialCombine;
    struct Case {
        float floor, box;
        C floorMode, boxMode;
        float want;
    };
    const Case cases[] = {
        {0.2f, 0.6f, C::Average, C::Average, 0.4f},   {0.2f, 0.6f, C::Minimum, C::Average, 0.2f},
        {0.2f, 0.6f, C::Average, C::Multiply, 0.12f}, {0.2f, 0.6f, C::Maximum, C::Minimum, 0.6f},
        {0.2f, 0.6f, C::Multiply, C::Minimum, 0.12f},
    };
    for (const Case& c : cases) {
        Rigidbody* box = nullptr;
        LoadScene([&](Scene&) {
            Floor(0.0f)->GetComponent<Collider>()->SetSharedMaterial(Material("Floor", c.floor, c.floorMode));
            GameObject* go = Box("Box", {0.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 1.0f}, 1.0f);
            go->GetComponent<Collider>()->SetSharedMaterial(Material("Box", c.box, c.boxMode));
            box = go->GetComponent<Rigidbody>();
        });
        // Lets the contact with the floor settle before the push, so the landing does not disturb
        // the measured friction.
        RunSeconds(0.5);
        box->SetVelocity({6.0f, 0.0f, 0.0f});
        // One step passes before v0 is read, so both readings come from a box that is already
        // sliding.
        RunFrames(1);
        const float v0 = box->velocity().x;
        RunFrames(10);
        // Ten steps of 0.02 s make 0.2 s. On a level floor the deceleration is friction * g, so
        // dividing by 9.81 gives the coefficient back. At 0.6 the box loses about 1.2 m/s of its
        // 6, so it is still sliding at the second reading.
        const float decel = (v0 - box->velocity().x) / 0.2f;
        EXPECT_NEAR(decel / 9.81f, c.want, 0.02f) << c.floor << " " << c.box;
    }
}

TEST_F(MaterialTest, StaticFrictionHoldsABoxThatDynamicFrictionWouldLetSlide) {
    // On a 20 degree slope (tan = 0.36): static 0.5 holds, dynamic 0.2 alone would not.
    Rigidbody* box = nullptr;
    LoadScene([&](Scene&) {
        GameObject* slope = Box("Slope", {0.0f, 0.0f, 0.0f}, {10.0f, 1.0f, 10.0f}, 0.0f, LayerMask::Ground);
        slope->transform().SetRotation(Quaternion::Euler(20.0f, 0.0f, 0.0f));
        auto m = std::make_shared<PhysicMaterial>("Rubber");
        m->staticFriction = 0.5f;
        m->dynamicFriction = 0.2f;
        m->frictionCombine = PhysicMaterialCombine::Maximum;
        slope->GetComponent<Collider>()->SetSharedMaterial(m);
        // One metre along the slope's own up axis is half the slab (0.5) plus half the box (0.5),
        // so with the same rotation the box starts flush with the surface.
        GameObject* go =
            Box("Box", slope->transform().TransformPoint({0.0f, 1.0f, 0.0f}), {1.0f, 1.0f, 1.0f}, 1.0f);
        go->transform().SetRotation(slope->transform().rotation());
        box = go->GetComponent<Rigidbody>();
    });
    const Vector3 start = box->position();
    RunSeconds(2.0);
    // With friction 0.2 the box would gain 9.81 * (sin 20 - 0.2 * cos 20) = 1.5 m/s^2 and cover
    // about 3 m in 2 s, far beyond this limit.
    EXPECT_LT(Vector3::Distance(start, box->position()), 0.6f);  // settled, no slide down the slope
    RunSeconds(2.0);
    const Vector3 settled = box->position();
    RunSeconds(2.0);
    EXPECT_LT(Vector3::Distance(settled, box->position()), 0.01f);
}

TEST_F(MaterialTest, BouncinessReturnsTheDrop) {
    struct Case {
        float bounciness;
        float minHeight, maxHeight;
    };
    // A dead ball rests with its centre at its radius, 0.5, plus 0.1 of slack; a perfect bounce
    // must come back close to 3.5.
    const Case cases[] = {{0.0f, 0.0f, 0.6f}, {1.0f, 3.0f, 3.7f}};  // dropped from a 3.5 m centre height
    for (const Case& c : cases) {
        Rigidbody* ball = nullptr;
        LoadScene([&](Scene&) {
            Floor(0.0f);
            GameObject* go = Ball("Ball", {0.0f, 3.5f, 0.0f}, 0.5f, 1.0f);
            auto m = std::make_shared<PhysicMaterial>("Bouncy");
            m->bounciness = c.bounciness;
            // Maximum takes the larger value, so the floor, which gets no material here, cannot
            // pull the ball's 1.0 down.
            m->bounceCombine = PhysicMaterialCombine::Maximum;
            go->GetComponent<Collider>()->SetSharedMaterial(m);
            ball = go->GetComponent<Rigidbody>();
        });
        // The ball falls 3 m in about 0.78 s and a full rebound peaks near 1.56 s. The 60 steps
        // that follow cover 0.9 s to 2.1 s, so the peak lies inside them and the starting height
        // does not count.
        RunSeconds(0.9);  // past the first bounce
        float top = 0.0f;
        for (int i = 0; i < 60; ++i) {
            RunFrames(1);
            top = std::max(top, ball->position().y);
        }
        EXPECT_GE(top, c.minHeight) << c.bounciness;
        EXPECT_LE(top, c.maxHeight) << c.bounciness;
    }
}

TEST_F(MaterialTest, MaterialMakesAPrivateInstanceAndCopiesKeepTheirOwn) {
    GameObject* wheel = nullptr;
    auto shared = std::make_shared<PhysicMaterial>("Wheel");
    LoadScene([&](Scene&) {
        wheel = Ball("Wheel", {0.0f, 5.0f, 0.0f}, 0.5f);
        wheel->GetComponent<Collider>()->SetSharedMaterial(shared);
    });
    Collider* collider = wheel->GetComponent<Collider>();
    EXPECT_EQ(collider->sharedMaterial(), shared);
    // The first call to material() clones the shared material and puts the clone on the collider,
    // which is why sharedMaterial() returns the clone afterwards.
    std::shared_ptr<PhysicMaterial> own = collider->material();
    EXPECT_EQ(own->name, "Wheel (Instance)");
    EXPECT_NE(own, shared);
    EXPECT_EQ(collider->material(), own);  // made once
    EXPECT_EQ(collider->sharedMaterial(), own);
    own->dynamicFriction = 2.4f;
    EXPECT_FLOAT_EQ(shared->dynamicFriction, 0.6f);

    // The source collider already holds an instance. The copy must get its own clone with the
    // edited 2.4, and the name must not gain a second "(Instance)".
    GameObject* copy = Instantiate(*wheel);
    std::shared_ptr<PhysicMaterial> copied = copy->GetComponent<Collider>()->material();
    EXPECT_NE(copied, own);
    EXPECT_EQ(copied->name, "Wheel (Instance)");
    EXPECT_FLOAT_EQ(copied->dynamicFriction, 2.4f);
    copied->dynamicFriction = 0.1f;
    EXPECT_FLOAT_EQ(own->dynamicFriction, 2.4f);

    // A collider without a material gets an instance of the default one.
    GameObject* plain = Ball("Plain", {5.0f, 5.0f, 0.0f}, 0.5f);
    EXPECT_EQ(plain->GetComponent<Collider>()->material()->name, "Default (Instance)");
}

}  // namespace
