// PhysicsWorld::Impl: hinge joints on Bullet's 6-DoF spring constraint (hinge axis on its X).
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/WorldImpl.h"

namespace eng {

// The flag is cleared before the loop so that a joint which must be looked at again can set it for
// the next sync; clearing it afterwards would lose those requests.
void PhysicsWorld::Impl::SyncJoints() {
    jointsDirty = false;
    for (auto& jp : joints) {
        JointBinding& j = *jp;
        HingeJoint& h = *j.joint;
        Rigidbody* own = h.body();
        BodyBinding* body = own ? Find(*own) : nullptr;
        Rigidbody* other = h.connectedBody();
        BodyBinding* connected = other ? Find(*other) : nullptr;
        if (!own)
            Log::WarningOnce("physics.joint:" + std::to_string(h.GetInstanceID()),
                             "HingeJoint on '" + h.gameObject().name() + "' needs a Rigidbody on its object");
        if (!body || (other && !connected) || body == connected) {
            // Waits until both bodies are in the world.
            if (j.constraint) DropJoint(j);
            // A joint with its own Rigidbody but an unregistered body on either side keeps the
            // flag up and is tried again. Without a Rigidbody there is nothing to wait for, so
            // this joint does not ask for another pass.
            if (own) jointsDirty = true;
            continue;
        }
        // The constraint holds references to the old pair of Bullet bodies, so it cannot be
        // retargeted; it is dropped and its frames are taken afresh.
        if (j.constraint && (body != j.body || connected != j.connected)) {
            DropJoint(j);
            j.capture = true;
        }
        j.body = body;
        j.connected = connected;
        if (!j.constraint || j.rebuild)
            BuildJoint(j);
        else if (j.paramsDirty)
            ApplyJointParams(j);
        // A free-spin motor's force depends on the current hinge velocity, so its parameters go
        // stale after a step and are marked for the next sync.
        if (h.useMotor_ && h.motor_.freeSpin) {
            j.paramsDirty = true;
            jointsDirty = true;
        }
    }
}

void PhysicsWorld::Impl::BuildJoint(JointBinding& j) {
    if (j.constraint) DropJoint(j);
    j.rebuild = false;
    HingeJoint& h = *j.joint;
    const Transform& tb = j.body->body->transform();
    // Frames belong to the pair of bodies they were taken for; another pair takes new ones.
    const uint64_t bodyId = j.body->id;
    const uint64_t connectedId = j.connected ? j.connected->id : 0;
    // The pair is compared by id because DropJointsOf clears the pointers. When the same pair
    // comes back, the stored frames are kept, so the hinge's zero angle does not shift to wherever
    // the bodies are now.
    if (bodyId != j.capturedBodyId || connectedId != j.capturedConnectedId) j.capture = true;
    if (j.capture) {
        j.capturedBodyId = bodyId;
        j.capturedConnectedId = connectedId;
        Vector3 axis = tb.TransformDirection(h.axis_).normalized();
        if (axis == Vector3::zero()) axis = tb.right();
        const Vector3 anchor = tb.TransformPoint(h.anchor_);
        // Bullet's angle about the frame's X runs against our sense of turn, so X points down the
        // axis: then a positive angle, motor speed or spring target turns the body by AngleAxis.
        const Quaternion basis = Quaternion::FromToRotation(Vector3::right(), -axis);
        const Quaternion qb = Quaternion::Inverse(tb.rotation());
        // The anchor goes to world space first and is then stored as an unscaled offset along the
        // body's axes, since Bullet's frames carry no scale.
        j.anchorInBody = qb * (anchor - tb.position());
        j.basisInBody = (qb * basis).normalized();
        if (j.connected) {
            const Transform& tc = j.connected->body->transform();
            const Quaternion qc = Quaternion::Inverse(tc.rotation());
            j.anchorInConnected = qc * (anchor - tc.position());
            j.basisInConnected = (qc * basis).normalized();
        } else {
            j.anchorInConnected = anchor;
            j.basisInConnected = basis;
        }
        j.capture = false;
    }
    // Bullet places a body's origin at its centre of mass, so the anchor is moved by com: an
    // anchor at y = 1 with com at y = 0.2 gives 0.8. This is why ShiftCenterOfMass asks for a
    // rebuild.
    const btTransform frameB(ToBt(j.basisInBody), ToBt(j.anchorInBody - j.body->com));
    const btTransform frameA(
        ToBt(j.basisInConnected),
        ToBt(j.connected ? j.anchorInConnected - j.connected->com : j.anchorInConnected));
    // With no connected body, side A is Bullet's shared fixed body, and frame A is then simply the
    // world pose of the anchor.
    btRigidBody& a = j.connected ? *j.connected->rb : btTypedConstraint::getFixedBody();
    j.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(a, *j.body->rb, frameA, frameB, RO_XYZ);
    // Equal lower and upper limits lock the three linear axes, which holds the two anchors
    // together.
    j.constraint->setLinearLowerLimit(btVector3(0, 0, 0));
    j.constraint->setLinearUpperLimit(btVector3(0, 0, 0));
    // Bullet's second argument disables collisions between the linked bodies, hence the negation.
    world.addConstraint(j.constraint.get(), !h.enableCollision_);
    ApplyJointParams(j);
}

void PhysicsWorld::Impl::ApplyJointParams(JointBinding& j) {
    j.paramsDirty = false;
    if (!j.constraint) return;
    HingeJoint& h = *j.joint;
    btGeneric6DofSpring2Constraint& c = *j.constraint;
    btScalar lo = 1, hi = -1;  // lower above upper: free
    if (h.useLimits_) {
        // Limits may be given in either order: 45 and -30 become -30 to 45 degrees. Unsorted,
        // lower above upper would mean a free hinge.
        lo = std::min(h.limits_.min, h.limits_.max) * Mathf::Deg2Rad;
        hi = std::max(h.limits_.min, h.limits_.max) * Mathf::Deg2Rad;
    }
    c.setAngularLowerLimit(btVector3(lo, 0, 0));
    c.setAngularUpperLimit(btVector3(hi, 0, 0));
    c.setBounce(3, std::clamp(h.limits_.bounciness, 0.0f, 1.0f));

    float force = h.useMotor_ ? std::max(0.0f, h.motor_.force) : 0.0f;
    const float target = h.motor_.targetVelocity;
    if (h.useMotor_ && h.motor_.freeSpin) {
        const float v = h.velocity();
        // With a target of 90, a hinge at 100 gets no force and coasts, while one at -100 turns
        // the other way and is still driven. Both values are compared before the conversion to
        // radians.
        if (v * target > 0.0f && std::fabs(v) >= std::fabs(target)) force = 0.0f;  // never brakes
    }
    c.enableMotor(3, h.useMotor_);
    c.setTargetVelocity(3, target * Mathf::Deg2Rad);
    c.setMaxMotorForce(3, force);

    c.enableSpring(3, h.useSpring_);
    if (h.useSpring_) {
        c.setStiffness(3, std::max(0.0f, h.spring_.spring));
        c.setDamping(3, std::max(0.0f, h.spring_.damper));
        c.setEquilibriumPoint(3, h.spring_.targetPosition * Mathf::Deg2Rad);
    }
    // A sleeping body would not react to a new motor, spring or limit, so both sides are woken.
    j.body->rb->activate(true);
    if (j.connected) j.connected->rb->activate(true);
}

// Bullet's world keeps a raw pointer to the constraint, so it is removed there before it is freed.
// The captured frames stay for the next BuildJoint.
void PhysicsWorld::Impl::DropJoint(JointBinding& j) {
    if (j.constraint) {
        world.removeConstraint(j.constraint.get());
        j.constraint.reset();
    }
    j.rebuild = true;
}

// Clears the pointers as well as the constraints, so that no joint refers to the binding
// afterwards; the next SyncJoints looks the bodies up again.
void PhysicsWorld::Impl::DropJointsOf(const BodyBinding& b) {
    for (auto& j : joints)
        if (j->body == &b || j->connected == &b) {
            DropJoint(*j);
            j->body = nullptr;
            j->connected = nullptr;
        }
    jointsDirty = true;
}

}  // namespace eng
