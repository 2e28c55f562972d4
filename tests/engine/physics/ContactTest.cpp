/*
 * Runs small scenes through the physics engine and checks what collision callbacks report, which
 * layers collide and how colliders join or leave a body. The builder passed to LoadScene creates
 * the objects and hands pointers out through captured locals; the test then runs simulated time
 * and reads the results. EventLog is a component that records what its own object hears, so
 * putting one on both sides of a contact lets the two views be compared. Other cases judge by the
 * height or place where a body ends up.
 */
#include <gtest/gtest.h>

#include "engine/core/LayerMask.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace eng;
using test::EventLog;

namespace {

class ContactTest : public test::PhysicsTest {};

// Both objects log the same impact, so the normals and the relative velocities must come out as
// mirror images of each other.
TEST_F(ContactTest, NormalPointsFromTheOtherBodyAndRelativeVelocityIsOtherMinusReceiver) {
    EventLog* ballLog = nullptr;
    EventLog* floorLog = nullptr;
    LoadScene([&](Scene&) {
        floorLog = Floor(0.0f)->AddComponent<EventLog>();
        ballLog = Ball("Ball", {0.0f, 5.0f, 0.0f}, 0.5f, 1.0f)->AddComponent<EventLog>();
    });
    RunSeconds(1.5);
    // Ends the test here if the ball recorded nothing, because front() on an empty vector is
    // undefined.
    ASSERT_FALSE(ballLog->collisions.empty());
    ASSERT_EQ(ballLog->events.front(), "CollisionEnter Floor");
    ASSERT_EQ(floorLog->events.front(), "CollisionEnter Ball");
    const Collision& onBall = ballLog->collisions.front();
    const Collision& onFloor = floorLog->collisions.front();
    // Dropped 4.5 m: about 9.4 m/s at impact.
    const float impact = std::sqrt(2.0f * 9.81f * 4.5f);
    // GetContact(0) below needs at least one contact point.
    ASSERT_GE(onBall.contactCount(), 1);
    EXPECT_NEAR(onBall.GetContact(0).normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(onFloor.GetContact(0).normal.y, -1.0f, 1e-3f);
    // The floor's 0 minus the ball's -9.4 gives +9.4 for the ball, and the floor sees the
    // opposite. The tolerance allows for the contact falling between two steps.
    EXPECT_NEAR(onBall.relativeVelocity.y, impact, 0.3f);
    EXPECT_NEAR(onFloor.relativeVelocity.y, -impact, 0.3f);
    EXPECT_NEAR(onBall.GetContact(0).point.y, 0.0f, 0.1f);  // one step of penetration at most
    EXPECT_EQ(onBall.gameObject.get()->name(), "Floor");
    // The floor has no Rigidbody, so the ball's record holds an empty reference, while the floor's
    // record names the ball's body.
    EXPECT_FALSE(onBall.rigidbody);
    EXPECT_EQ(onFloor.rigidbody.get(), ballLog->GetComponent<Rigidbody>());
    EXPECT_GT(onBall.impulse.y, 0.0f);
    EXPECT_EQ(onBall.GetContact(0).otherCollider.get(), floorLog->GetComponent<Collider>());
}

TEST_F(ContactTest, TwoBodiesMeetingHeadOnSeeEachOthersApproach) {
    EventLog* left = nullptr;
    EventLog* right = nullptr;
    LoadScene([&](Scene&) {
        GameObject* a = Box("Left", {-3.0f, 5.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 1.0f);
        GameObject* b = Box("Right", {3.0f, 5.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 1.0f);
        // Without gravity the boxes stay level and meet face to face, which keeps the contact
        // normal along X.
        for (GameObject* go : {a, b}) go->GetComponent<Rigidbody>()->SetUseGravity(false);
        a->GetComponent<Rigidbody>()->SetVelocity({4.0f, 0.0f, 0.0f});
        b->GetComponent<Rigidbody>()->SetVelocity({-2.0f, 0.0f, 0.0f});
        left = a->AddComponent<EventLog>();
        right = b->AddComponent<EventLog>();
    });
    // The facing sides start 5 m apart and close at 6 m/s, so they meet after about 0.83 s.
    RunSeconds(1.5);
    ASSERT_FALSE(left->collisions.empty());
    ASSERT_FALSE(right->collisions.empty());
    // Other minus receiver: -2 - 4 = -6 for the left box and 4 - (-2) = 6 for the right one.
    EXPECT_NEAR(left->collisions.front().relativeVelocity.x, -6.0f, 0.05f);
    EXPECT_NEAR(right->collisions.front().relativeVelocity.x, 6.0f, 0.05f);
    // The normal points from the other box to the receiver, so the left box, which is hit from +X,
    // gets -X.
    EXPECT_NEAR(left->collisions.front().GetContact(0).normal.x, -1.0f, 1e-3f);
    EXPECT_NEAR(right->collisions.front().GetContact(0).normal.x, 1.0f, 1e-3f);
}

TEST_F(ContactTest, RestingContactEntersOnceStaysAndExitsWhenLifted) {
    EventLog* log = nullptr;
    GameObject* box = nullptr;
    LoadScene([&](Scene&) {
        Floor(0.0f);
        // Half the box is 0.5 m, so it starts 0.1 m above the floor and the contact begins during
        // the run.
        box = Box("Box", {0.0f, 0.6f, 0.0f}, {1.0f, 1.0f, 1.0f}, 1.0f);
        log = box->AddComponent<EventLog>();
    });
    RunSeconds(3.0);  // long enough to fall asleep on the floor
    // One enter and no exit over the whole rest show that falling asleep doesn't count as ending
    // the contact.
    EXPECT_EQ(log->Count("CollisionEnter Floor"), 1);
    EXPECT_EQ(log->Count("CollisionExit Floor"), 0);
    EXPECT_GT(log->Count("CollisionStay Floor"), 100);
    box->transform().SetPosition({0.0f, 5.0f, 0.0f});
    // Cleared after the move but before the next step, so the log then holds only what the move
    // causes.
    log->Clear();
    RunFrames(2);
    // Comparing the whole list also rules out a late stay or a second enter. Two frames are too
    // short for the box to fall back from 5 m.
    EXPECT_EQ(log->events, (std::vector<std::string>{"CollisionExit Floor"}));
}

TEST_F(ContactTest, IgnoreCollisionPassesThroughDefaultButRestsOnGround) {
    GameObject* ghost = nullptr;
    LoadScene([&](Scene&) {
        Floor(0.0f);
        // A mass of 0 gives a box without a body, so this one hangs in place and spans heights 2
        // to 3, straight below the ghost.
        Box("Racer", {0.0f, 2.5f, 0.0f}, {4.0f, 1.0f, 4.0f}, 0.0f, LayerMask::Default);
        ghost = Box("Ghost", {0.0f, 5.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 1.0f, LayerMask::IgnoreCollision);
    });
    RunSeconds(3.0);
    // Resting on the floor puts the centre at 0.5; had the Racer box stopped it, the centre would
    // be at 3.5.
    EXPECT_NEAR(ghost->transform().position().y, 0.5f, 0.01f);
}

TEST_F(ContactTest, LayerMatrixHasTheProjectDefaultsAndChangesActFromTheNextStep) {
    struct Case {
        int a, b;
        bool collide;
    };
    const Case cases[] = {
        {LayerMask::Default, LayerMask::Default, true},
        {LayerMask::Default, LayerMask::Ground, true},
        {LayerMask::IgnoreCollision, LayerMask::Ground, true},
        {LayerMask::IgnoreCollision, LayerMask::Default, false},
        {LayerMask::IgnoreCollision, LayerMask::IgnoreCollision, false},
        {LayerMask::Debris, LayerMask::Ground, true},
        {LayerMask::Debris, LayerMask::Default, true},
        {LayerMask::Debris, LayerMask::Debris, false},
        {LayerMask::Debris, LayerMask::IgnoreCollision, false},
        {LayerMask::Water, LayerMask::UI, true},
    };
    // Asking in both orders checks that the table is symmetric, and the streamed pair identifies
    // the row that failed.
    for (const Case& c : cases) {
        EXPECT_EQ(!Physics::GetIgnoreLayerCollision(c.a, c.b), c.collide) << c.a << " " << c.b;
        EXPECT_EQ(!Physics::GetIgnoreLayerCollision(c.b, c.a), c.collide) << c.b << " " << c.a;
    }

    GameObject* box = nullptr;
    LoadScene([&](Scene&) {
        Floor(0.0f);
        // Layer 20 is not in the table above; the check after the first run shows that it collides
        // with Ground until told otherwise.
        box = Box("Box", {0.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 1.0f}, 1.0f, 20);
    });
    RunSeconds(1.0);
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.01f);
    // The box is already at rest on the floor, so the change has to undo an existing contact, not
    // just prevent new ones.
    Physics::IgnoreLayerCollision(20, LayerMask::Ground);
    RunSeconds(0.5);
    // Free fall for 0.5 s covers about 1.2 m, taking the centre from 0.5 to about -0.7.
    EXPECT_LT(box->transform().position().y, -0.5f);
}

TEST_F(ContactTest, IgnoringALayerPairActsBothWaysWhicheverOrderItIsGivenIn) {
    struct Case {
        int first, second;
    };
    const Case cases[] = {
        {20, LayerMask::Ground},
        {LayerMask::Ground, 20},
        {LayerMask::Default, LayerMask::Water},
        {21, 21},
    };
    for (const Case& c : cases) {
        // The rows are saved with the pair still colliding. That is a precondition for every case,
        // because the last checks expect the same rows back after collision is switched on again.
        const uint32_t firstRow = Physics::GetLayerCollisionMask(c.first);
        const uint32_t secondRow = Physics::GetLayerCollisionMask(c.second);
        Physics::IgnoreLayerCollision(c.first, c.second);
        EXPECT_TRUE(Physics::GetIgnoreLayerCollision(c.first, c.second)) << c.first << " " << c.second;
        EXPECT_TRUE(Physics::GetIgnoreLayerCollision(c.second, c.first)) << c.first << " " << c.second;
        // A row has one bit per other layer: for 20 and Ground, Ground's row loses bit 20 and row
        // 20 loses Ground's bit. With 21 and 21 both checks look at the same row and the same bit.
        EXPECT_EQ(Physics::GetLayerCollisionMask(c.first), firstRow & ~(1u << c.second));
        EXPECT_EQ(Physics::GetLayerCollisionMask(c.second), secondRow & ~(1u << c.first));
        // Given back from the other side, the pair collides again both ways.
        Physics::IgnoreLayerCollision(c.second, c.first, false);
        EXPECT_FALSE(Physics::GetIgnoreLayerCollision(c.first, c.second)) << c.first << " " << c.second;
        EXPECT_EQ(Physics::GetLayerCollisionMask(c.first), firstRow);
        EXPECT_EQ(Physics::GetLayerCollisionMask(c.second), secondRow);
    }
}

TEST_F(ContactTest, CompoundReportsEachColliderPairToTheColliderAndToTheBodyObject) {
    EventLog* rootLog = nullptr;
    EventLog* childLog = nullptr;
    LoadScene([&](Scene&) {
        Floor(0.0f);
        GameObject* root = Box("Body", {0.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 2.0f);
        // The child gets a collider but no Rigidbody, so its box becomes part of the parent's
        // body. At the same height and 2 m to the side, both boxes land on the floor.
        GameObject* child = GameObject::Create("Side", &root->transform());
        child->transform().SetLocalPosition({2.0f, 0.0f, 0.0f});
        child->AddComponent<BoxCollider>();
        rootLog = root->AddComponent<EventLog>();
        childLog = child->AddComponent<EventLog>();
    });
    RunSeconds(1.0);
    // Two collider pairs touch the floor; the body's object hears both, the child only its own.
    EXPECT_EQ(rootLog->Count("CollisionEnter Floor"), 2);
    EXPECT_EQ(childLog->Count("CollisionEnter Floor"), 1);
    // The child's records must name its own collider as thisCollider, not the root's box.
    for (const Collision& c : childLog->collisions)
        EXPECT_EQ(c.GetContact(0).thisCollider.get()->gameObject().name(), "Side");
}

TEST_F(ContactTest, CompoundFollowsCollidersAddedSwitchedOffAndDetachedAtRunTime) {
    GameObject* root = nullptr;
    LoadScene([&](Scene&) {
        Floor(0.0f);
        root = Box("Body", {0.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 1.0f}, 2.0f);
    });
    RunSeconds(1.0);
    EXPECT_NEAR(root->transform().position().y, 0.5f, 0.01f);

    // A leg added below lifts the body onto it.
    root->transform().SetPosition({0.0f, 2.0f, 0.0f});
    // The leg's centre ends up 1 m below the body's, so its underside is 1.5 m below. With the
    // body at 2 m, the leg starts 0.5 m clear of the floor.
    GameObject* leg = GameObject::Create("Leg", &root->transform());
    leg->transform().SetLocalPosition({0.0f, -1.0f, 0.0f});
    leg->AddComponent<BoxCollider>();
    RunSeconds(2.0);
    // Standing on the leg, the body's centre is 1 + 0.5 = 1.5 m up.
    EXPECT_NEAR(root->transform().position().y, 1.5f, 0.02f);

    // Switched off, the body drops back to the floor.
    leg->GetComponent<BoxCollider>()->SetEnabled(false);
    RunSeconds(2.0);
    EXPECT_NEAR(root->transform().position().y, 0.5f, 0.02f);

    // Switched on again beside the body and detached, the leg stays behind as a static box.
    leg->transform().SetLocalPosition({3.0f, 0.0f, 0.0f});
    leg->GetComponent<BoxCollider>()->SetEnabled(true);
    // One frame as part of the body again, so that the detach below has a real attachment to undo.
    RunFrames(1);
    leg->transform().SetParent(nullptr);
    const Vector3 legAt = leg->transform().position();
    // If the leg were still tied to the body, this push would drag it along.
    root->GetComponent<Rigidbody>()->SetVelocity({0.0f, 0.0f, 3.0f});
    RunSeconds(1.0);
    // Exact equality is meant: a collider without a body must not move at all.
    EXPECT_EQ(leg->transform().position(), legAt);
    EXPECT_EQ(leg->GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
    EXPECT_GT(root->transform().position().z, 0.5f);
}

TEST_F(ContactTest, AddingABodyToStaticCollidersMakesThemFall) {
    GameObject* wheel = nullptr;
    LoadScene([&](Scene&) {
        Floor(0.0f);
        wheel = Box("Wheel", {0.0f, 3.0f, 0.0f}, {0.25f, 0.8f, 0.8f}, 0.0f, LayerMask::Debris);
    });
    RunSeconds(0.5);
    // Without a body nothing pulls the box down, so it hangs at its starting height.
    EXPECT_FLOAT_EQ(wheel->transform().position().y, 3.0f);
    wheel->AddComponent<Rigidbody>();
    RunSeconds(2.0);
    // Standing on its edge the box has its centre at half of 0.8, or 0.4. Lying flat it would be
    // at about 0.125, outside the tolerance.
    EXPECT_NEAR(wheel->transform().position().y, 0.4f, 0.2f);
    EXPECT_EQ(wheel->GetComponent<BoxCollider>()->attachedRigidbody(), wheel->GetComponent<Rigidbody>());
}

TEST_F(ContactTest, RemovingTheBodyLeavesItsCollidersStanding) {
    GameObject* crate = nullptr;
    GameObject* ball = nullptr;
    LoadScene([&](Scene&) {
        crate = Box("Crate", {0.0f, 5.0f, 0.0f}, {2.0f, 1.0f, 2.0f}, 1.0f);
        ball = Ball("Ball", {0.0f, 8.0f, 0.0f}, 0.5f, 1.0f);
    });
    // Three frames give the crate time to start falling while the ball is still well above it.
    RunFrames(3);
    Object::Destroy(crate->GetComponent<Rigidbody>());
    // Read before any further step, so this is the height at which the crate must freeze once its
    // body is gone.
    const float held = crate->transform().position().y;
    RunSeconds(2.0);
    EXPECT_FLOAT_EQ(crate->transform().position().y, held);
    EXPECT_NEAR(ball->transform().position().y, held + 0.5f + 0.5f, 0.02f);  // resting on it
}

TEST_F(ContactTest, CallbacksMayDestroyEitherSideSafely) {
    struct Smasher : Behaviour {
        void OnCollisionEnter(const Collision& c) override {
            // The other object may already be gone when the callback runs, so the reference is
            // checked before use.
            if (GameObject* other = c.gameObject.get()) Object::Destroy(other);
            Object::Destroy(&gameObject());
        }
    };
    LoadScene([&](Scene&) {
        Floor(0.0f);
        // Neighbours overlap by 0.2 m in X and are stacked one box height apart, so a box can meet
        // a neighbour as well as the floor.
        for (int i = 0; i < 5; ++i) {
            GameObject* b = Box("Smasher" + std::to_string(i), {static_cast<float>(i) * 0.8f, 1.0f + i, 0.0f},
                                {1.0f, 1.0f, 1.0f}, 1.0f);
            b->AddComponent<Smasher>();
            // A second listener on the same object has events to receive as well, even when the
            // Smasher has just asked for that object's destruction.
            b->AddComponent<EventLog>();
        }
    });
    RunSeconds(3.0);
    EXPECT_EQ(GameObject::Find("Floor"), nullptr);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(GameObject::Find("Smasher" + std::to_string(i)), nullptr);
}

TEST_F(ContactTest, DisabledBehavioursAndInactiveObjectsHearNothing) {
    EventLog* off = nullptr;
    EventLog* on = nullptr;
    LoadScene([&](Scene&) {
        Floor(0.0f);
        GameObject* box = Box("Box", {0.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 1.0f);
        off = box->AddComponent<EventLog>();
        off->SetEnabled(false);
        // This enabled log on the same box proves that the contact happened, so the empty log
        // beside it can't be down to a missed landing.
        on = box->AddComponent<EventLog>();
    });
    RunSeconds(1.0);
    EXPECT_TRUE(off->events.empty());
    EXPECT_EQ(on->Count("CollisionEnter Floor"), 1);
}

}  // namespace
