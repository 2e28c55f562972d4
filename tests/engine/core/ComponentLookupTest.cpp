#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "tests/support/EngineTest.h"

using namespace eng;

namespace {

struct Engine_ : Component {};
struct Wheel : Component {};
struct Seat : Component {};
struct Horn : Component {};
struct Flag : Component {};
// A part seen through an interface that is not a component (the way race links are found).
struct Steerable {
    virtual ~Steerable() = default;
};
struct Rudder : Component, Steerable {};

class ComponentLookup : public test::EngineTest {};

// Answers are remembered per object: each must follow the parts as they come and go.
TEST_F(ComponentLookup, FollowsPartsAddedAndRemovedAfterItLooked) {
    GameObject* truck = nullptr;
    LoadScene([&](Scene&) { truck = GameObject::Create("Truck"); });
    EXPECT_EQ(truck->GetComponent<Wheel>(), nullptr);
    EXPECT_EQ(truck->GetComponent<Steerable>(), nullptr);
    auto* wheel = truck->AddComponent<Wheel>();
    auto* rudder = truck->AddComponent<Rudder>();
    EXPECT_EQ(truck->GetComponent<Wheel>(), wheel) << "a part added after a miss";
    EXPECT_EQ(truck->GetComponent<Steerable>(), static_cast<Steerable*>(rudder)) << "through its interface";
    // More kinds than the object remembers at once, asked round and round.
    auto* seat = truck->AddComponent<Seat>();
    auto* horn = truck->AddComponent<Horn>();
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(truck->GetComponent<Wheel>(), wheel);
        EXPECT_EQ(truck->GetComponent<Seat>(), seat);
        EXPECT_EQ(truck->GetComponent<Horn>(), horn);
        EXPECT_EQ(truck->GetComponent<Flag>(), nullptr);
        EXPECT_EQ(truck->GetComponent<Engine_>(), nullptr);
        EXPECT_EQ(truck->GetComponent<Steerable>(), static_cast<Steerable*>(rudder));
    }
    Object::Destroy(wheel);
    RunFrames(1);
    EXPECT_EQ(truck->GetComponent<Wheel>(), nullptr) << "a part freed after a hit";
    EXPECT_EQ(truck->GetComponent<Seat>(), seat);
    // A copy asks its own parts, not the original's.
    GameObject* copy = Instantiate(*truck);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->GetComponent<Seat>(), nullptr);
    EXPECT_NE(copy->GetComponent<Seat>(), seat);
}

}  // namespace
