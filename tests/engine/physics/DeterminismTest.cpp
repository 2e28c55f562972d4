/*
 * Simulates one busy scene twice from the same seed and requires the final poses to match exactly,
 * with no tolerance. Driver feeds the vehicles inputs that depend only on its step count and the
 * shared random generator, so equal seeds and equal steps mean equal inputs. RunTenSeconds
 * reseeds, loads, simulates and collects the poses in the order the scene yields its bodies, which
 * is what allows the two runs to be compared index by index.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.h"
#include "engine/physics/WheelCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/support/rigs/GroundRig.h"
#include "tests/support/rigs/HingeTruckRig.h"
#include "tests/support/rigs/TrackRig.h"

using namespace eng;

namespace {

class DeterminismTest : public test::PhysicsTest {};

// Drives every wheel truck with throttle, steering and brakes that change with the step count and
// the shared seeded generator.
struct Driver : Behaviour {
    std::vector<test::rigs::WheelTruck> trucks;
    test::rigs::HingeTruck hinge;
    int step = 0;
    void FixedUpdate() override {
        ++step;
        for (size_t i = 0; i < trucks.size(); ++i) {
            const auto& t = trucks[i];
            // Truck i brakes for 90 steps out of every 360, at staggered times: truck 0 in steps
            // 270 to 359, truck 1 in steps 180 to 269.
            const bool braking = (step / 90 + static_cast<int>(i)) % 4 == 3;
            // A braking truck skips this draw, so the braking pattern also decides which random
            // numbers the later trucks get.
            t.SetMotorTorque(braking ? 0.0f : Random::Range(100.0f, 500.0f));
            t.SetBrakeTorque(braking ? 2000.0f : 0.0f, braking ? 2000.0f : 0.0f);
            t.SetSteerAngle(Random::Range(-25.0f, 25.0f) * ((step / 60) % 2 == 0 ? 1.0f : 0.3f));
        }
        hinge.Drive(360.0f, 300.0f);
        hinge.Steer(step % 200 < 100 ? 15.0f : -15.0f);
    }
};

struct Pose {
    Vector3 position;
    Quaternion rotation;
    bool operator==(const Pose&) const = default;
};

// Loads the scene afresh with the same seed, runs 10 s and reads every body's pose.
std::vector<Pose> RunTenSeconds(Engine& engine, const SceneBuilder& build) {
    // Seeding comes before loading, so anything drawn while the scene is built starts from the
    // same state too.
    Random::InitState(99);
    engine.LoadSceneNow("Run", build);
    engine.RunSeconds(10.0, 0.02);
    std::vector<Rigidbody*> bodies;
    for (GameObject* root : engine.activeScene().GetRootGameObjects()) root->GetComponentsInChildren(bodies);
    std::vector<Pose> poses;
    // The poses are copied by value because the bodies belong to a scene that the next run
    // replaces.
    for (Rigidbody* b : bodies) poses.push_back({b->position(), b->rotation()});
    return poses;
}

TEST_F(DeterminismTest, TwoTenSecondRunsGiveIdenticalPoses) {
    const SceneBuilder build = [](Scene&) {
        test::rigs::TrackRig rig = test::rigs::BuildTrackRig(
            {.trucks = 6, .gridCells = 40, .size = 200.0f, .boxes = 10, .triggers = 6});
        for (int i = 0; i < 12; ++i) {
            GameObject* crate = GameObject::Create("Crate" + std::to_string(i));
            // Three layers of four: crate 5 goes to x = -8, y = 4.
            crate->transform().SetPosition(
                {-10.0f + 2.0f * static_cast<float>(i % 4), 3.0f + static_cast<float>(i / 4), 12.0f});
            crate->AddComponent<BoxCollider>();
            crate->AddComponent<Rigidbody>()->SetMass(20.0f);
        }
        auto* driver = GameObject::Create("Driver")->AddComponent<Driver>();
        driver->trucks = rig.trucks;
        driver->hinge = test::rigs::BuildHingeTruck({.position = {0.0f, 0.9f, -25.0f}});
    };
    const std::vector<Pose> first = RunTenSeconds(engine, build);
    const std::vector<Pose> second = RunTenSeconds(engine, build);
    // Six wheel trucks, twelve crates and the nine bodies of the hinge truck.
    ASSERT_EQ(first.size(), 6u + 12u + 9u);
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].position, second[i].position) << i;
        EXPECT_EQ(first[i].rotation, second[i].rotation) << i;
    }
    // And something actually happened.
    EXPECT_GT(Vector3::Distance(first[0].position, Vector3{}), 5.0f);
}

}  // namespace
