// PhysicsWorld::Impl: poses in and out of Bullet around the step, pending forces, clamps.
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/WorldImpl.h"

namespace eng {
namespace {

constexpr float kMaxSpeed = 1000.0f;

bool Finite(const btTransform& x) {
    const btVector3& o = x.getOrigin();
    const btQuaternion r = x.getRotation();
    return std::isfinite(o.x()) && std::isfinite(o.y()) && std::isfinite(o.z()) && std::isfinite(r.x()) &&
           std::isfinite(r.y()) && std::isfinite(r.z()) && std::isfinite(r.w());
}
bool Finite(const btVector3& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

// Joins the problem and the instance id, as in physics.nan:42, so that one object's warning does
// not use up another's.
std::string Key(const char* what, const Object& o) {
    return std::string("physics.") + what + ":" + std::to_string(o.GetInstanceID());
}

// Removes the parts of w about the body axes whose rotation is frozen.
btVector3 WithoutFrozenAxes(btVector3 w, const btMatrix3x3& basis, RigidbodyConstraints k) {
    static constexpr RigidbodyConstraints kAxes[3] = {RigidbodyConstraints::FreezeRotationX,
                                                      RigidbodyConstraints::FreezeRotationY,
                                                      RigidbodyConstraints::FreezeRotationZ};
    for (int i = 0; i < 3; ++i)
        if (Has(k, kAxes[i])) {
            // Column i of the basis is the body's own axis i in world space, the space w is in.
            // The axes are perpendicular, so removing one part does not bring back another: for an
            // unrotated body with Y frozen, (1, 2, 3) becomes (1, 0, 3).
            const btVector3 axis = basis.getColumn(i);
            w -= axis * w.dot(axis);
        }
    return w;
}

}  // namespace

// Converts the object's pose to Bullet's, whose origin is the centre of mass; WriteBack does the
// inverse.
btTransform PhysicsWorld::Impl::BodyComTransform(const BodyBinding& b) const {
    const Transform& t = b.body->transform();
    const Quaternion q = t.rotation();
    return btTransform(ToBt(q), ToBt(t.position() + q * b.com));
}

void PhysicsWorld::Impl::PushBodyPose(BodyBinding& b, bool teleport) {
    const Transform& t = b.body->transform();
    if (!Finite(t.position()) || !Finite(t.rotation())) {
        Log::WarningOnce(
            Key("pose", *b.body),
            "'" + b.body->gameObject().name() + "' was given a NaN or infinite pose; the body keeps its own");
        // Put the object back where the body is, so nothing downstream reads the bad pose.
        const btTransform& x = b.rb->getWorldTransform();
        const Quaternion q = ToEng(x.getRotation());
        b.body->transform().SetPositionAndRotation(ToEng(x.getOrigin()) - q * b.com, q);
        // Read after the pose was restored, so that this correction is not taken for a new move by
        // game code.
        b.version = t.version();
        return;
    }
    const btTransform x = BodyComTransform(b);
    btRigidBody& rb = *b.rb;
    // Bullet derives a kinematic body's velocity from the difference between its interpolation and
    // world transforms. Setting both makes this a jump without velocity. The world inertia tensor
    // depends on the rotation and is not refreshed by setWorldTransform, so that is done by hand.
    if (rb.isKinematicObject() || teleport) {
        rb.setWorldTransform(x);
        rb.setInterpolationWorldTransform(x);
        rb.updateInertiaTensor();
    } else {
        rb.setCenterOfMassTransform(x);
    }
    // An object has a broadphase handle only while it is in the world, and the box update needs
    // one.
    if (rb.getBroadphaseHandle()) world.updateSingleAabb(&rb);
}

void PhysicsWorld::Impl::PushStandalonePose(ColliderBinding& c) {
    const Transform& t = c.collider->transform();
    Vector3 p = t.position();
    Quaternion q = t.rotation();
    if (!Finite(p) || !Finite(q)) {
        Log::WarningOnce(
            Key("pose", *c.collider),
            "'" + c.collider->gameObject().name() + "' has a NaN or infinite pose; its collider stays put");
        // SyncPoses has already recorded this transform version, so the bad pose is not tried
        // again until the transform changes.
        return;
    }
    // Terrain ignores the object's rotation and stays aligned with the world axes, so its offset
    // is added unrotated.
    if (c.desc.kind == ShapeDesc::Kind::Terrain) {
        q = Quaternion::identity();
        p += c.shapeOffset;
    } else {
        p += q * c.shapeOffset;
    }
    const btTransform x(ToBt(q), ToBt(p));
    c.object->setWorldTransform(x);
    c.object->setInterpolationWorldTransform(x);
    if (c.object->getBroadphaseHandle()) world.updateSingleAabb(c.object.get());
}

void PhysicsWorld::Impl::UpdateChildPose(ColliderBinding& c) {
    BodyBinding& b = *c.owner;
    if (!b.compound || c.childIndex < 0) return;
    const Transform& bt = b.body->transform();
    const Vector3 oldPosition = c.bodyLocalPosition;
    const Quaternion oldRotation = c.bodyLocalRotation;
    // The pose is measured against the body's current transform, so a child that merely travelled
    // with its body comes out where it was, apart from rounding.
    ComputeBodyLocal(c, bt.position(), Quaternion::Inverse(bt.rotation()));
    if (!Finite(c.bodyLocalPosition) || !Finite(c.bodyLocalRotation)) {
        c.bodyLocalPosition = oldPosition;  // a broken pose below the body is ignored
        c.bodyLocalRotation = oldRotation;
        return;
    }
    if (Vector3::Approximately(oldPosition, c.bodyLocalPosition, 1e-5f) &&
        std::fabs(Quaternion::Dot(oldRotation, c.bodyLocalRotation)) > 1.0f - 1e-9f) {
        c.bodyLocalPosition = oldPosition;  // unchanged: keep the exact old values
        c.bodyLocalRotation = oldRotation;
        return;
    }
    // Compound children are placed relative to the centre of mass, while bodyLocalPosition is
    // relative to the body frame. The final true refreshes the compound's local bounds, which the
    // world box update below relies on.
    b.compound->updateChildTransform(
        c.childIndex, btTransform(ToBt(c.bodyLocalRotation), ToBt(c.bodyLocalPosition - b.com)), true);
    if (b.rb->getBroadphaseHandle()) world.updateSingleAabb(b.rb.get());
}

// Moves the centre of mass while the shapes stay where they are in the world: the children shift
// by -delta inside the compound and the Bullet origin shifts by the rotated delta. With delta y =
// -0.5, a child at 0 goes to 0.5 as the origin drops by 0.5.
void PhysicsWorld::Impl::ShiftCenterOfMass(BodyBinding& b, const Vector3& newCom) {
    const Vector3 delta = newCom - b.com;
    if (delta == Vector3::zero()) return;
    if (b.compound) {
        for (int i = 0; i < b.compound->getNumChildShapes(); ++i) {
            btTransform t = b.compound->getChildTransform(i);
            t.setOrigin(t.getOrigin() - ToBt(delta));
            // Passing false puts off the bounds, which are recomputed once after the loop instead
            // of once per child.
            b.compound->updateChildTransform(i, t, false);
        }
        b.compound->recalculateLocalAabb();
    }
    btRigidBody& rb = *b.rb;
    btTransform x = rb.getCenterOfMassTransform();
    const btVector3 shift = x.getBasis() * ToBt(delta);
    x.setOrigin(x.getOrigin() + shift);
    // Another point of a spinning body has another velocity, v + w x r. With w = (0, 0, 2) and a
    // shift of (1, 0, 0), the new centre moves (0, 2, 0) faster. Without this the body's motion
    // would change with its centre.
    rb.setLinearVelocity(rb.getLinearVelocity() + rb.getAngularVelocity().cross(shift));
    rb.setWorldTransform(x);
    rb.setInterpolationWorldTransform(x);
    // Stored before ComputeInertia, which is handed the binding and must find the new centre in
    // it.
    b.com = newCom;
    if (!b.kinematicInWorld) {
        Vector3 inertia = ComputeInertia(b);
        const RigidbodyConstraints k = b.body->constraints_;
        // Bullet turns a zero inertia component into a zero inverse, so torque cannot turn the
        // body about that axis.
        if (Has(k, RigidbodyConstraints::FreezeRotationX)) inertia.x = 0.0f;
        if (Has(k, RigidbodyConstraints::FreezeRotationY)) inertia.y = 0.0f;
        if (Has(k, RigidbodyConstraints::FreezeRotationZ)) inertia.z = 0.0f;
        rb.setMassProps(b.body->mass_, ToBt(inertia));
        b.localInertia = inertia;
    }
    rb.updateInertiaTensor();
    if (rb.getBroadphaseHandle()) world.updateSingleAabb(&rb);
    for (auto& j : joints)
        if (j->body == &b || j->connected == &b) {
            // The hinge frames handed to Bullet have com subtracted and are now out of date. The
            // captured anchors are relative to the object frame and remain valid.
            j->rebuild = true;
            jointsDirty = true;
        }
}

// Bodies come first, then colliders, whose poses are partly measured against their bodies. A
// transform is read when its version differs from the one last recorded, which WriteBack keeps up
// to date for the poses it writes itself.
void PhysicsWorld::Impl::SyncPoses() {
    for (auto& bp : bodies) {
        BodyBinding& b = *bp;
        if (!b.inWorld) continue;
        Rigidbody& r = *b.body;
        Transform& t = r.transform();
        if (r.hasMovePosition_ || r.hasMoveRotation_) {
            // When just one half was requested, the other comes from the current transform. A move
            // request takes precedence over a direct change of the transform.
            const Quaternion q = r.hasMoveRotation_ ? r.moveRotation_ : t.rotation();
            const Vector3 p = r.hasMovePosition_ ? r.movePosition_ : t.position();
            const btTransform x(ToBt(q), ToBt(p + q * b.com));
            if (b.kinematicInWorld) {
                // The request flags stay set here because WriteBack uses them to tell that this
                // kinematic body moved, and clears them there.
                b.rb->setWorldTransform(x);  // Bullet turns the move into this step's velocity
            } else {
                // A dynamic body jumps to the requested pose at once, so its request is finished
                // here.
                b.rb->setCenterOfMassTransform(x);
                b.rb->activate(true);
                b.teleported = true;
                r.hasMovePosition_ = r.hasMoveRotation_ = false;
            }
            world.updateSingleAabb(b.rb.get());
        } else if (t.version() != b.version) {
            PushBodyPose(b, true);
            b.teleported = true;
            if (!b.kinematicInWorld) b.rb->activate(true);
        }
        b.version = t.version();
    }
    for (auto& cp : colliders) {
        ColliderBinding& c = *cp;
        if (!c.placed || !c.shape) continue;
        const Transform& t = c.collider->transform();
        if (t.version() == c.version) continue;
        c.version = t.version();
        // A shape is built for one scale, so a new scale needs a rebuild rather than a new pose.
        if (t.lossyScale() != c.scale) {
            c.shapeDirty = true;
            topologyDirty = true;
            continue;
        }
        if (c.object) {
            if (!c.placedAsTrigger && !c.moved) {
                // A static collider that game code moves becomes an awake mover.
                c.moved = true;
                // Bullet sorts bodies into static and non-static ones when they are added, so the
                // object leaves the world before its flags change and is added again afterwards.
                RemoveFromWorld(c);
                c.object->setCollisionFlags(
                    (c.object->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                    btCollisionObject::CF_KINEMATIC_OBJECT);
                c.object->setActivationState(DISABLE_DEACTIVATION);
                AddToWorld(c);
            }
            PushStandalonePose(c);
        } else if (c.owner) {
            UpdateChildPose(c);
        }
    }
}

void PhysicsWorld::Impl::ApplyPending(float dt) {
    for (auto& bp : bodies) {
        BodyBinding& b = *bp;
        Rigidbody& r = *b.body;
        Rigidbody::Pending& p = r.pending_;
        if (!p.any) continue;
        if (b.inWorld && !b.kinematicInWorld && r.mass_ > 0.0f) {
            btRigidBody& rb = *b.rb;
            const btVector3 factor = rb.getLinearFactor();
            // Force and impulse are divided by mass, the other two are not; force and acceleration
            // are spread over dt. With mass 2 and dt 0.02, a force of 100 adds 1 m/s, an impulse
            // of 4 adds 2 and an acceleration of 5 adds 0.1. The linear factor then scales the
            // result per world axis.
            const Vector3 dv = (p.force * dt + p.impulse) / r.mass_ + p.acceleration * dt + p.velocityChange;
            rb.setLinearVelocity(rb.getLinearVelocity() + ToBt(dv) * factor);
            const btVector3 dw = rb.getInvInertiaTensorWorld() * ToBt(p.torque * dt + p.angularImpulse) +
                                 ToBt(p.angularAcceleration * dt + p.angularVelocityChange);
            // Angular acceleration and velocity change bypass the inertia tensor, so its zero
            // entries do not hold them back; frozen axes are taken out here.
            rb.setAngularVelocity(WithoutFrozenAxes(rb.getAngularVelocity() + dw,
                                                    rb.getWorldTransform().getBasis(), r.constraints_));
            rb.activate(true);
        }
        // Cleared even when nothing was applied, so forces given to a kinematic body or one
        // outside the world do not pile up and fire later.
        p = {};
    }
}

// Must run before the step: the solver overwrites these velocities, and PostStep falls back on
// preTransform when a body goes NaN.
void PhysicsWorld::Impl::CacheVelocities() {
    for (auto& bp : bodies) {
        BodyBinding& b = *bp;
        if (!b.inWorld || b.kinematicInWorld) continue;
        const btRigidBody& rb = *b.rb;
        b.preLinear = ToEng(rb.getLinearVelocity());
        b.preAngular = ToEng(rb.getAngularVelocity());
        b.preCom = ToEng(rb.getCenterOfMassPosition());
        b.preTransform = rb.getWorldTransform();
    }
}

void PhysicsWorld::Impl::PostStep(float) {
    for (auto& bp : bodies) {
        BodyBinding& b = *bp;
        if (!b.inWorld) continue;
        btRigidBody& rb = *b.rb;
        if (b.kinematicInWorld) {
            // Bullet derived a kinematic body's velocity from its move at the start of the step.
            b.preLinear = ToEng(rb.getLinearVelocity());
            b.preAngular = ToEng(rb.getAngularVelocity());
            b.preCom = ToEng(rb.getCenterOfMassPosition());
            continue;
        }
        if (!rb.isActive()) continue;
        Rigidbody& r = *b.body;
        if (!Finite(rb.getWorldTransform()) || !Finite(rb.getLinearVelocity()) ||
            !Finite(rb.getAngularVelocity())) {
            Log::WarningOnce(Key("nan", r), "'" + r.gameObject().name() +
                                                "' went NaN in the physics step; it was put back at rest");
            // Returns to the pose cached before the step. With both velocities zero, the clamps
            // below have nothing to do.
            rb.setCenterOfMassTransform(b.preTransform);
            rb.setLinearVelocity(btVector3(0, 0, 0));
            rb.setAngularVelocity(btVector3(0, 0, 0));
            continue;
        }
        const btVector3 v = rb.getLinearVelocity();
        if (v.length2() > kMaxSpeed * kMaxSpeed) {
            Log::WarningOnce(Key("speed", r),
                             "'" + r.gameObject().name() + "' moved faster than 1000 m/s; clamped");
            // Scales the length and keeps the direction: 2000 m/s is multiplied by 0.5.
            rb.setLinearVelocity(v * (kMaxSpeed / v.length()));
        }
        // Frozen parts go first, so the speed limit is measured on the spin that remains. At a
        // limit of 7, a spin of 14 is halved.
        btVector3 w =
            WithoutFrozenAxes(rb.getAngularVelocity(), rb.getWorldTransform().getBasis(), r.constraints_);
        const float maxW = r.maxAngularVelocity_;
        if (w.length2() > maxW * maxW) w *= maxW / w.length();
        rb.setAngularVelocity(w);
    }
}

void PhysicsWorld::Impl::WriteBack() {
    for (BodyBinding* b : writeOrder) {
        // Reset before any skip, so that children further down the order see whether their parent
        // was written in this pass and not in an earlier one.
        b->written = false;
        if (!b->inWorld) continue;
        Rigidbody& r = *b->body;
        Transform& t = r.transform();
        const btTransform& x = b->rb->getWorldTransform();
        if (b->kinematicInWorld) {
            // Without a move request the transform is already the source of a kinematic body's
            // pose, and there is nothing to copy back.
            if (!r.hasMovePosition_ && !r.hasMoveRotation_) continue;
            // A sleeping body is normally skipped, but writing its parent has just carried its
            // transform along. It is then written too, which puts it back at its Bullet pose; this
            // needs parents to come first in writeOrder.
            r.hasMovePosition_ = r.hasMoveRotation_ = false;
        } else if (!b->rb->isActive() && !(b->parentBody && b->parentBody->written)) {
            continue;
        }
        const Quaternion q = ToEng(x.getRotation());
        // Goes from the centre of mass back to the object's origin: unrotated, with com y = 0.5
        // and a Bullet origin at y = 2, the object lands at 1.5.
        t.SetPositionAndRotation(ToEng(x.getOrigin()) - q * b->com, q);
        b->written = true;
        b->version = t.version();
        // The compound children moved along with the body, so their new versions are recorded to
        // spare SyncPoses the work. Triggers are left out: they are separate objects, and
        // SyncPoses must notice the change to move them.
        for (ColliderBinding* c : b->children) c->version = c->collider->transform().version();
    }
}

}  // namespace eng
