/*
 * Checks which physics world an object belongs to as scenes load, objects are kept and templates
 * are copied, and that a wheeled body sleeps, wakes and drives steadily. A test builds a scene,
 * lets simulated time pass, then reads positions or casts a ray; the expected numbers follow from
 * sizes and start heights. The first test keeps its floor and box with DontDestroyOnLoad, so their
 * pointers outlive the second load.
 */
#include <gtest/gtest.h>

#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/WheelCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/support/rigs/WheelTruckRig.h"

using namespace eng;

namespace {

class WorldTest : public test::PhysicsTest {};

TEST_F(WorldTest, ObjectsKeptAcrossLoadsKeepTheirPhysics) {
    GameObject* floor = nullptr;
    GameObject* box = nullptr;
    LoadScene([&](Scene&) {
        floor = Floor(0.0f);
        box = Box("Kept", {0.0f, 6.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 1.0f);
    });
    // Moved after they entered the active scene's world: they follow to the persistent one.
    DontDestroyOnLoad(floor);
    DontDestroyOnLoad(box);
    RunFrames(5);
    LoadScene([&](Scene&) { Ball("Newcomer", {20.0f, 2.0f, 0.0f}, 0.5f, 1.0f); }, "Next");
    RunSeconds(3.0);
    // Half the box's 1 m side above the floor at 0. It can settle there only if both kept objects
    // still collide with each other after the load.
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.01f);
    // The new active scene has a world of its own: queries see only its colliders.
    EXPECT_FALSE(Physics::Raycast({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 20.0f));
    EXPECT_LT(GameObject::Find("Newcomer")->transform().position().y, -5.0f);
}

TEST_F(WorldTest, LoadingASceneDropsTheOldWorldAndItsColliders) {
    LoadScene([&](Scene&) {
        Floor(0.0f);
        for (int i = 0; i < 10; ++i)
            Box("Box" + std::to_string(i), {i * 2.0f, 3.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 1.0f);
    });
    RunSeconds(1.0);
    // The ray runs from 10 down to -10 and crosses the floor at 0. This hit shows that the same
    // ray's miss after the next load comes from the floor being gone.
    EXPECT_TRUE(Physics::Raycast({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 20.0f));
    LoadScene([&](Scene&) {}, "Empty");
    EXPECT_FALSE(Physics::Raycast({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 20.0f));
    RunSeconds(0.5);
}

TEST_F(WorldTest, TemplatesStayOutOfTheWorldAndTheirCopiesJoinIt) {
    Resources::RegisterTemplate("Test/Crate", [] {
        GameObject* crate = GameObject::Create("Crate");
        crate->AddComponent<BoxCollider>()->SetSize({2.0f, 2.0f, 2.0f});
        crate->AddComponent<Rigidbody>();
        return crate;
    });
    LoadScene([&](Scene&) { Floor(0.0f); });
    GameObject* original = Resources::Load("Test/Crate");
    ASSERT_NE(original, nullptr);
    RunFrames(2);
    // This ray ends at 0.5, short of the floor at 0, but a 2 m crate at the origin would reach up
    // to 1 and be hit.
    EXPECT_FALSE(Physics::Raycast({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 9.5f));
    GameObject* copy = Instantiate(*original, {0.0f, 4.0f, 0.0f}, Quaternion::identity());
    RunSeconds(2.0);
    EXPECT_NEAR(copy->transform().position().y, 1.0f, 0.01f);
    // The template has a Rigidbody too, so it would have moved from the origin had it been
    // simulated.
    EXPECT_EQ(original->transform().position(), Vector3::zero());
}

TEST_F(WorldTest, ParkedBodySleepsAndWakesWhenItsWheelsAreDriven) {
    test::rigs::WheelTruck truck;
    LoadScene([&](Scene&) {
        Floor(0.0f, 300.0f);
        truck = test::rigs::BuildWheelTruck({.position = {0.0f, 0.4f, 0.0f}});
    });
    RunSeconds(4.0);
    // Waking means nothing unless the truck slept first, so the test stops here if it did not.
    ASSERT_TRUE(truck.body->isSleeping());
    truck.SetMotorTorque(200.0f);
    RunSeconds(1.0);
    EXPECT_FALSE(truck.body->isSleeping());
    EXPECT_GT(truck.root->transform().position().z, 0.3f);
}

TEST_F(WorldTest, CentreOfMassChangingEveryStepKeepsTheBodySteady) {
    test::rigs::WheelTruck truck;
    struct Shifter : Behaviour {
        Rigidbody* body = nullptr;
        int step = 0;
        void FixedUpdate() override {
            ++step;
            // Odd steps put the centre at 0.4 and even steps at 0.3, so it jumps by 0.1 on each
            // physics step.
            body->SetCenterOfMass({0.0f, 0.3f + 0.1f * static_cast<float>(step % 2), 0.0f});
        }
    };
    LoadScene([&](Scene&) {
        Floor(0.0f, 300.0f);
        truck = test::rigs::BuildWheelTruck({.position = {0.0f, 0.4f, 0.0f}});
        truck.root->AddComponent<Shifter>()->body = truck.body;
    });
    truck.SetMotorTorque(200.0f);
    RunSeconds(3.0);
    EXPECT_NEAR(truck.root->transform().position().x, 0.0f, 0.05f);
    EXPECT_NEAR(truck.root->transform().position().y, 0.4f, 0.02f);
    // Rules out a truck that looks steady only because it never drove off.
    EXPECT_GT(truck.root->transform().position().z, 3.0f);
    EXPECT_NEAR(Quaternion::Angle(truck.root->transform().rotation(), Quaternion::identity()), 0.0f, 1.0f);
}

}  // namespace
