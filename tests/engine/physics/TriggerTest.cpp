/*
 * Puts trigger boxes in the way of falling, driven, resting and switched-off bodies and checks the
 * enter, stay and exit callbacks that result. An EventLog on either object records them as text in
 * order, such as "TriggerEnter Ball", so whole histories can be compared after a number of
 * simulation steps. Several tests clear the log between phases, so that what follows shows just
 * the effect of the next change.
 */
#include <gtest/gtest.h>

#include "engine/core/LayerMask.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace eng;
using test::EventLog;

namespace {

class TriggerTest : public test::PhysicsTest {
protected:
    // A trigger box of the given size at position.
    static GameObject* Zone(const std::string& name, const Vector3& position, const Vector3& size,
                            int layer = LayerMask::Default) {
        // Mass 0 makes the zone static; the test that needs a trigger on a moving body builds it
        // by hand.
        GameObject* go = Box(name, position, size, 0.0f, layer);
        go->GetComponent<BoxCollider>()->SetIsTrigger(true);
        return go;
    }
};

TEST_F(TriggerTest, BallFallingThroughAZoneEntersStaysAndExitsOnBothSides) {
    EventLog* zone = nullptr;
    EventLog* ball = nullptr;
    LoadScene([&](Scene&) {
        zone = Zone("Zone", {0.0f, 0.0f, 0.0f}, {4.0f, 2.0f, 4.0f})->AddComponent<EventLog>();
        ball = Ball("Ball", {0.0f, 3.0f, 0.0f}, 0.25f, 1.0f)->AddComponent<EventLog>();
    });
    RunSeconds(2.0);
    // front() and back() need a non-empty list, and enter, at least one stay and exit make three.
    ASSERT_GE(zone->events.size(), 3u);
    EXPECT_EQ(zone->events.front(), "TriggerEnter Ball");
    EXPECT_EQ(zone->events.back(), "TriggerExit Ball");
    EXPECT_EQ(zone->Count("TriggerEnter Ball"), 1);
    EXPECT_EQ(zone->Count("TriggerExit Ball"), 1);
    EXPECT_EQ(zone->Count("TriggerStay Ball"), static_cast<int>(zone->events.size()) - 2);
    EXPECT_EQ(ball->events.front(), "TriggerEnter Zone");
    EXPECT_EQ(ball->Count("TriggerExit Zone"), 1);
    // A trigger pushes nothing: the ball fell straight through.
    EXPECT_LT(ball->transform().position().y, -2.0f);
}

TEST_F(TriggerTest, StaticCollidersNeverTriggerEachOther) {
    EventLog* zone = nullptr;
    LoadScene([&](Scene&) {
        zone = Zone("Zone", {0.0f, 0.0f, 0.0f}, {4.0f, 2.0f, 4.0f})->AddComponent<EventLog>();
        // The floor's top at 0.5 lies inside the zone, which spans -1 to 1 in height, so the pair
        // does overlap and the empty log comes from both being static.
        Floor(0.5f);
    });
    RunSeconds(0.5);
    EXPECT_TRUE(zone->events.empty());
}

TEST_F(TriggerTest, KinematicBodyMovedThroughAZoneTriggersIt) {
    EventLog* zone = nullptr;
    Rigidbody* mover = nullptr;
    LoadScene([&](Scene&) {
        zone = Zone("Gate", {0.0f, 0.0f, 0.0f}, {1.0f, 3.0f, 6.0f})->AddComponent<EventLog>();
        mover = Box("Truck", {-5.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 1.0f)->GetComponent<Rigidbody>();
        // Being kinematic keeps gravity from pulling the truck out of the gate's height.
        mover->SetIsKinematic(true);
    });
    for (int i = 0; i < 100; ++i) {
        // 100 steps of 0.1 m take the truck from x = -5 to about 5; it overlaps the gate between
        // -1 and 1, as each is half a metre deep either side of its centre.
        mover->MovePosition(mover->position() + Vector3{0.1f, 0.0f, 0.0f});
        RunFrames(1);
    }
    EXPECT_EQ(zone->Count("TriggerEnter Truck"), 1);
    EXPECT_EQ(zone->Count("TriggerExit Truck"), 1);
}

TEST_F(TriggerTest, DeactivatingInsideEndsSilentlyAndReactivatingEntersAgain) {
    EventLog* zone = nullptr;
    GameObject* body = nullptr;
    LoadScene([&](Scene&) {
        zone = Zone("Zone", {0.0f, 0.0f, 0.0f}, {4.0f, 4.0f, 4.0f})->AddComponent<EventLog>();
        body = Box("Body", {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 1.0f);
        body->GetComponent<Rigidbody>()->SetUseGravity(false);
    });
    RunFrames(3);
    // The first step gives the enter alone; stays begin with the second.
    EXPECT_EQ(zone->events,
              (std::vector<std::string>{"TriggerEnter Body", "TriggerStay Body", "TriggerStay Body"}));
    zone->Clear();
    // No exit is expected here, unlike a layer change, which does send one.
    body->SetActive(false);
    RunFrames(3);
    EXPECT_TRUE(zone->events.empty());
    body->SetActive(true);
    RunFrames(2);
    EXPECT_EQ(zone->events, (std::vector<std::string>{"TriggerEnter Body", "TriggerStay Body"}));

    // Switching the collider off and on behaves the same.
    zone->Clear();
    body->GetComponent<BoxCollider>()->SetEnabled(false);
    RunFrames(2);
    // The log was cleared before switching off, so the exact match below also proves that no exit
    // came then.
    body->GetComponent<BoxCollider>()->SetEnabled(true);
    RunFrames(1);
    EXPECT_EQ(zone->events, (std::vector<std::string>{"TriggerEnter Body"}));
}

TEST_F(TriggerTest, ALayerChangeDuringAnOverlapExitsAndChangingBackEntersAgain) {
    EventLog* zone = nullptr;
    GameObject* body = nullptr;
    LoadScene([&](Scene&) {
        zone = Zone("Zone", {0.0f, 0.0f, 0.0f}, {4.0f, 4.0f, 4.0f}, LayerMask::Default)
                   ->AddComponent<EventLog>();
        body = Box("Body", {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 1.0f);
        body->GetComponent<Rigidbody>()->SetUseGravity(false);
    });
    RunFrames(2);
    zone->Clear();
    body->SetLayer(LayerMask::IgnoreCollision);  // does not meet "Default"
    RunFrames(2);
    EXPECT_EQ(zone->events, (std::vector<std::string>{"TriggerExit Body"}));
    zone->Clear();
    body->SetLayer(LayerMask::Default);
    RunFrames(1);
    EXPECT_EQ(zone->events, (std::vector<std::string>{"TriggerEnter Body"}));
}

TEST_F(TriggerTest, ATriggerOnABodyFollowsItAndReportsToTheBodyObject) {
    EventLog* truckLog = nullptr;
    EventLog* sensorLog = nullptr;
    LoadScene([&](Scene&) {
        Zone("Pickup", {0.0f, 0.5f, 10.0f}, {1.0f, 1.0f, 1.0f});
        GameObject* truck = Box("Truck", {0.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 1.0f}, 1.0f);
        truck->GetComponent<Rigidbody>()->SetUseGravity(false);
        truck->GetComponent<Rigidbody>()->SetVelocity({0.0f, 0.0f, 5.0f});
        GameObject* sensor = GameObject::Create("Sensor", &truck->transform());
        // The sensor's front is at 1.5 + 0.25 = 1.75 m, so it reaches the pickup's face at 9.5
        // when the truck has gone 7.75 m, after 1.55 s at 5 m/s. At 1.6 s the truck's own front is
        // near 8.5, still short of the pickup, so its log entry can only come from the sensor.
        sensor->transform().SetLocalPosition({0.0f, 0.0f, 1.5f});
        auto* trigger = sensor->AddComponent<SphereCollider>();
        trigger->SetRadius(0.25f);
        trigger->SetIsTrigger(true);
        truckLog = truck->AddComponent<EventLog>();
        sensorLog = sensor->AddComponent<EventLog>();
    });
    RunSeconds(1.6);  // the sensor reaches the pickup first
    EXPECT_EQ(sensorLog->Count("TriggerEnter Pickup"), 1);
    EXPECT_EQ(truckLog->Count("TriggerEnter Pickup"), 1);
    EXPECT_GT(truckLog->GetComponent<Transform>()->position().z, 7.5f);
}

TEST_F(TriggerTest, ASleepingBodyInsideAZoneKeepsStaying) {
    EventLog* zone = nullptr;
    Rigidbody* box = nullptr;
    LoadScene([&](Scene&) {
        Floor(0.0f);
        zone = Zone("Zone", {0.0f, 1.0f, 0.0f}, {4.0f, 2.0f, 4.0f})->AddComponent<EventLog>();
        box = Box("Box", {0.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 1.0f}, 1.0f)->GetComponent<Rigidbody>();
    });
    RunSeconds(4.0);
    // If the box were still awake, the stays below would prove nothing about sleeping bodies.
    ASSERT_TRUE(box->isSleeping());
    zone->Clear();
    RunFrames(5);
    EXPECT_EQ(zone->Count("TriggerStay Box"), 5);
}

TEST_F(TriggerTest, CallbacksMayDestroyTheOtherSide) {
    struct Eater : Behaviour {
        void OnTriggerEnter(Collider& other) override { Object::Destroy(&other.gameObject()); }
    };
    LoadScene([&](Scene&) {
        Zone("Mouth", {0.0f, 0.0f, 0.0f}, {10.0f, 2.0f, 10.0f})->AddComponent<Eater>();
        for (int i = 0; i < 5; ++i) {
            // The balls start level and 1 m apart with a radius of 0.3, so they don't touch and
            // reach the zone together, and several are destroyed during the same round of
            // callbacks.
            GameObject* b = Ball("Crumb" + std::to_string(i), {i * 1.0f - 2.0f, 2.0f, 0.0f}, 0.3f, 1.0f);
            // The log gives the ball a callback of its own for the contact in which it is
            // destroyed.
            b->AddComponent<EventLog>();
        }
    });
    RunSeconds(1.0);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(GameObject::Find("Crumb" + std::to_string(i)), nullptr);
}

}  // namespace
