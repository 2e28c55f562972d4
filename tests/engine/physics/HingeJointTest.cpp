/*
 * Tests HingeJoint by simulation: first a single wheel hinged to the world, then doors hung on a
 * frame, and last a whole truck built from hinges. Joint angles and speeds are in degrees while
 * body angular velocity is in radians, so several checks convert between them. The cases set the
 * motor, spring or limits on the joint, run for some time, and then compare the joint's own
 * reading or the body's motion with the expected result.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Instantiate.h"
#include "engine/math/Mathf.h"
#include "engine/physics/HingeJoint.h"
#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/support/rigs/GroundRig.h"
#include "tests/support/rigs/HingeTruckRig.h"

using namespace eng;

namespace {

class HingeJointTest : public test::PhysicsTest {
protected:
    // A weightless-free wheel on a hinge to the world about +X (gravity off, so only the joint acts).
    HingeJoint* Wheel(const Vector3& axis = Vector3::right()) {
        HingeJoint* joint = nullptr;
        LoadScene([&](Scene&) {
            GameObject* go = Ball("Wheel", {0.0f, 2.0f, 0.0f}, 0.5f, 10.0f);
            go->GetComponent<Rigidbody>()->SetUseGravity(false);
            // Drag would slow the spin and blur the speeds that the motor tests expect.
            go->GetComponent<Rigidbody>()->SetAngularDrag(0.0f);
            joint = go->AddComponent<HingeJoint>();
            joint->SetAxis(axis);
        });
        return joint;
    }
};

TEST_F(HingeJointTest, MotorReachesItsTargetSpeed) {
    struct Case {
        float target, force;
    };
    const Case cases[] = {{180.0f, 50.0f}, {-360.0f, 100.0f}, {720.0f, 200.0f}};
    for (const Case& c : cases) {
        // A fresh wheel per case starts from rest, so no spin is carried over from the previous
        // target.
        HingeJoint* joint = Wheel();
        joint->SetUseMotor(true);
        joint->SetMotor({c.target, c.force, false});
        RunSeconds(2.0);
        Rigidbody* body = joint->body();
        // The tolerance is 2% of the target: 3.6 degrees per second for 180.
        EXPECT_NEAR(joint->velocity(), c.target, std::fabs(c.target) * 0.02f) << c.target;
        EXPECT_NEAR(Vector3::Dot(body->angularVelocity(), Vector3::right()), c.target * Mathf::Deg2Rad,
                    std::fabs(c.target) * Mathf::Deg2Rad * 0.02f);
        // The joint must leave only the turn about its axis: no spin about Y and no drift in
        // height.
        EXPECT_NEAR(Vector3::Dot(body->angularVelocity(), Vector3::up()), 0.0f, 1e-3f);
        EXPECT_NEAR(body->position().y, 2.0f, 1e-3f);
    }
}

TEST_F(HingeJointTest, MotorTorqueIsLimitedByItsForce) {
    HingeJoint* joint = Wheel();
    joint->SetUseMotor(true);
    // 3600 degrees per second is about 63 rad/s, far out of reach in half a second, so the force
    // limit alone sets the speed.
    joint->SetMotor({3600.0f, 5.0f, false});
    RunSeconds(0.5);
    // A 10 kg ball of radius 0.5 has inertia 1 kg m^2: 5 N m for 0.5 s gives 2.5 rad/s.
    EXPECT_NEAR(joint->velocity() * Mathf::Deg2Rad, 2.5f, 0.1f);
}

TEST_F(HingeJointTest, FreeSpinningMotorNeverBrakes) {
    HingeJoint* joint = Wheel();
    joint->SetUseMotor(true);
    joint->SetMotor({90.0f, 50.0f, true});
    // 6 rad/s is about 344 degrees per second, against a motor target of 90.
    joint->body()->SetAngularVelocity({6.0f, 0.0f, 0.0f});  // already faster than the motor
    RunSeconds(1.0);
    EXPECT_GT(joint->velocity(), 300.0f);
    // With the last value false, the same motor also slows a wheel that is too fast, so the speed
    // falls to the target.
    joint->SetMotor({90.0f, 50.0f, false});
    RunSeconds(1.0);
    EXPECT_NEAR(joint->velocity(), 90.0f, 2.0f);
}

TEST_F(HingeJointTest, SpringSettlesOnItsTargetAngle) {
    struct Case {
        float target;
    };
    for (const Case& c : {Case{45.0f}, Case{-30.0f}}) {
        HingeJoint* joint = Wheel(Vector3::up());
        joint->SetUseSpring(true);
        joint->SetSpring({50.0f, 10.0f, c.target});
        RunSeconds(4.0);
        EXPECT_NEAR(joint->angle(), c.target, 0.5f);
        // The body turned about the hinge axis by that angle.
        const float yaw = Mathf::DeltaAngle(0.0f, joint->body()->rotation().eulerAngles().y);
        // Euler angles may read 330 for a turn of -30; DeltaAngle folds that back so the signs can
        // be compared.
        EXPECT_NEAR(yaw, c.target, 0.5f);
    }
}

TEST_F(HingeJointTest, LimitsHoldAgainstTheMotor) {
    HingeJoint* joint = Wheel();
    joint->SetUseLimits(true);
    joint->SetLimits({-10.0f, 30.0f, 0.0f});
    joint->SetUseMotor(true);
    // Unhindered, 90 degrees per second for 2 s would turn the wheel by 180, so stopping at 30 is
    // the work of the limit.
    joint->SetMotor({90.0f, 20.0f, false});
    RunSeconds(2.0);
    EXPECT_NEAR(joint->angle(), 30.0f, 1.0f);
}

TEST_F(HingeJointTest, HingeToAConnectedBodyCarriesIt) {
    HingeJoint* joint = nullptr;
    Rigidbody* door = nullptr;
    LoadScene([&](Scene&) {
        GameObject* frame = Box("Frame", {0.0f, 5.0f, 0.0f}, {0.2f, 2.0f, 0.2f}, 50.0f);
        frame->GetComponent<Rigidbody>()->SetUseGravity(false);
        GameObject* d = Box("Door", {0.6f, 5.0f, 0.0f}, {1.0f, 2.0f, 0.1f}, 5.0f);
        door = d->GetComponent<Rigidbody>();
        door->SetUseGravity(false);
        joint = d->AddComponent<HingeJoint>();
        joint->SetAxis(Vector3::up());
        // The door is 1 m wide and centred at x = 0.6, so this anchor lies at x = 0.1, on the
        // right edge of the 0.2 m frame.
        joint->SetAnchor({-0.5f, 0.0f, 0.0f});
        joint->SetConnectedBody(frame->GetComponent<Rigidbody>());
        // Only the frame is pushed; the door can gain speed along Z only through the joint.
        frame->GetComponent<Rigidbody>()->SetVelocity({0.0f, 0.0f, 2.0f});
    });
    RunSeconds(1.0);
    // The door came along with the frame and stays hung on its edge.
    EXPECT_GT(door->position().z, 1.0f);
    // The same hinge point is worked out from each body separately. The door may have swung, but
    // the two results must still coincide.
    const Vector3 hingeEdge = door->transform().TransformPoint({-0.5f, 0.0f, 0.0f});
    const Vector3 frameEdge = joint->connectedBody()->transform().TransformPoint({0.1f, 0.0f, 0.0f});
    EXPECT_NEAR(Vector3::Distance(hingeEdge, frameEdge), 0.0f, 0.02f);
}

TEST_F(HingeJointTest, JointComesBackWhenItsConnectedBodyIsReactivated) {
    HingeJoint* joint = nullptr;
    GameObject* frame = nullptr;
    LoadScene([&](Scene&) {
        frame = Box("Frame", {0.0f, 5.0f, 0.0f}, {0.2f, 2.0f, 0.2f}, 50.0f);
        // A kinematic frame stays put, so when the joint returns it is the door that has to move
        // back.
        frame->GetComponent<Rigidbody>()->SetIsKinematic(true);
        GameObject* d = Box("Door", {0.6f, 5.0f, 0.0f}, {1.0f, 2.0f, 0.1f}, 5.0f);
        joint = d->AddComponent<HingeJoint>();
        joint->SetAxis(Vector3::up());
        joint->SetAnchor({-0.5f, 0.0f, 0.0f});
        joint->SetConnectedBody(frame->GetComponent<Rigidbody>());
    });
    RunSeconds(0.5);
    frame->SetActive(false);
    RunFrames(3);  // the door falls while its frame is gone
    Rigidbody* door = joint->body();
    // Shows that the joint really let go; otherwise the recovery below would prove nothing.
    EXPECT_LT(door->position().y, 4.99f);
    frame->SetActive(true);
    RunSeconds(2.0);
    // The joint keeps its anchors: the door is hung back on the frame's edge.
    EXPECT_NEAR(door->position().y, 5.0f, 0.005f);
    // The height alone would not show a sideways gap, so the edges are compared in space as well.
    const Vector3 doorEdge = door->transform().TransformPoint({-0.5f, 0.0f, 0.0f});
    EXPECT_NEAR(Vector3::Distance(doorEdge, frame->transform().TransformPoint({0.1f, 0.0f, 0.0f})), 0.0f,
                0.01f);
}

TEST_F(HingeJointTest, RemovingTheJointAtRunTimeFreesTheBody) {
    HingeJoint* joint = nullptr;
    LoadScene([&](Scene&) {
        GameObject* go = Ball("Wheel", {0.0f, 2.0f, 0.0f}, 0.5f, 10.0f);
        // Gravity stays on here, unlike in Wheel(), so the joint is all that holds the ball up.
        joint = go->AddComponent<HingeJoint>();
    });
    RunSeconds(1.0);
    Rigidbody* body = joint->body();
    EXPECT_NEAR(body->position().y, 2.0f, 0.01f);  // held against gravity
    Object::Destroy(joint);
    RunSeconds(0.5);
    // Half a second of free fall is about 1.2 m, which brings the ball from 2 m to about 0.8 m.
    EXPECT_LT(body->position().y, 1.0f);
}

TEST_F(HingeJointTest, HingeTruckDrivesOnItsMotorsAndTurnsOnItsKnuckleSprings) {
    test::rigs::HingeTruck truck;
    LoadScene([&](Scene&) {
        test::rigs::BuildFlatGround();
        truck = test::rigs::BuildHingeTruck({.position = {0.0f, 0.55f, 0.0f}});
    });
    RunSeconds(1.0);
    // Taken after a second of settling, so the drop onto the wheels doesn't count as driving.
    const Vector3 start = truck.root->transform().position();
    EXPECT_NEAR(start.y, 0.5f, 0.1f);  // resting on its wheels
    truck.Drive(360.0f, 300.0f);       // one turn a second: pi m/s on 0.5 m wheels
    RunSeconds(3.0);
    const Vector3 moved = truck.root->transform().position() - start;
    // At full speed 3 s would cover about 9.4 m; the lower bound leaves room for getting up to
    // speed.
    EXPECT_GT(moved.z, 5.0f);
    EXPECT_NEAR(truck.body->velocity().z, Mathf::PI, 0.4f);
    EXPECT_NEAR(moved.x, 0.0f, 0.3f);
    truck.Steer(20.0f);
    RunSeconds(2.0);
    // The knuckles are held by springs, not locked, so the angle may give a few degrees under
    // load.
    EXPECT_NEAR(truck.steering[0]->angle(), 20.0f, 3.0f);
    const float yaw = Mathf::DeltaAngle(0.0f, truck.root->transform().eulerAngles().y);
    EXPECT_GT(yaw, 20.0f);  // a positive knuckle angle turns the truck towards +X
}

TEST_F(HingeJointTest, CopiedHingeTruckIsJointedToItsOwnParts) {
    test::rigs::HingeTruck truck;
    LoadScene([&](Scene&) {
        test::rigs::BuildFlatGround();
        truck = test::rigs::BuildHingeTruck({.position = {0.0f, 0.55f, 0.0f}});
    });
    // Placed 10 m to the side so that the two trucks don't touch.
    GameObject* copy = Instantiate(*truck.root, {10.0f, 0.55f, 0.0f}, Quaternion::identity());
    std::vector<HingeJoint*> joints;
    copy->GetComponentsInChildren(joints);
    ASSERT_EQ(joints.size(), 8u);
    // A reference still pointing at the original's bodies would tie the two trucks together, so
    // each connected body must lie under the copy's root.
    for (HingeJoint* j : joints) EXPECT_TRUE(j->connectedBody()->transform().IsChildOf(copy->transform()));
    // The truck struct holds pointers to the original's parts, so the copy's wheels are found by
    // name and driven directly.
    for (HingeJoint* j : joints)
        if (j->gameObject().name().starts_with("Wheel")) {
            j->SetUseMotor(true);
            j->SetMotor({360.0f, 300.0f, false});
        }
    RunSeconds(2.0);
    EXPECT_GT(copy->transform().position().z, 2.0f);
    // The original was given no motor command, so it must stay where it is, neither driven nor
    // dragged by its copy.
    EXPECT_NEAR(truck.root->transform().position().z, 0.0f, 0.1f);
}

}  // namespace
