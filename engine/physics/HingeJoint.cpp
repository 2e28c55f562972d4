/*
 * Stores the settings of a hinge and passes changes to the physics world the joint is registered
 * in. Setters check their input where needed, store it, then call Changed, which does nothing
 * while world_ is null. OnEnable adds the joint to its world, and OnDisable or the destructor
 * removes it. The angle and velocity are read from the live Bullet constraint, not from the stored
 * settings.
 */
#include "engine/physics/HingeJoint.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/WorldImpl.h"

namespace eng {

// world_ and binding_ are left null because they belong to the source's registration; the copy is
// registered through its own OnEnable.
HingeJoint::HingeJoint(const HingeJoint& other)
    : Component(other),
      axis_(other.axis_),
      anchor_(other.anchor_),
      connectedBody_(other.connectedBody_),
      enableCollision_(other.enableCollision_),
      useMotor_(other.useMotor_),
      useSpring_(other.useSpring_),
      useLimits_(other.useLimits_),
      motor_(other.motor_),
      spring_(other.spring_),
      limits_(other.limits_) {}

HingeJoint::~HingeJoint() {
    if (world_) world_->Remove(*this);
}

// rebuild is true for the axis, anchor, connected body and collision flag, and false for the
// motor, spring and limits.
void HingeJoint::Changed(bool rebuild) {
    if (world_) world_->MarkJointDirty(*this, rebuild);
}

void HingeJoint::SetAxis(const Vector3& axis) {
    // A squared length under 1e-12 means a length under 1e-6, so (1e-7, 0, 0) is refused and the
    // old axis stays.
    if (!Finite(axis) || axis.sqrMagnitude() < 1e-12f) {
        Log::WarningOnce(
            "physics.hinge.axis:" + std::to_string(GetInstanceID()),
            "HingeJoint on '" + gameObject().name() + "': the axis must be a finite, non-zero vector");
        return;
    }
    axis_ = axis;
    Changed(true);
}

void HingeJoint::SetAnchor(const Vector3& anchor) {
    if (!Finite(anchor)) return;
    anchor_ = anchor;
    Changed(true);
}

void HingeJoint::SetConnectedBody(Rigidbody* body) {
    connectedBody_ = body;
    Changed(true);
}

void HingeJoint::SetEnableCollision(bool enable) {
    enableCollision_ = enable;
    Changed(true);
}

void HingeJoint::SetUseMotor(bool use) {
    if (use == useMotor_) return;
    useMotor_ = use;
    Changed(false);
}

void HingeJoint::SetMotor(const JointMotor& motor) {
    if (!std::isfinite(motor.targetVelocity) || !std::isfinite(motor.force)) return;
    if (motor.targetVelocity == motor_.targetVelocity && motor.force == motor_.force &&
        motor.freeSpin == motor_.freeSpin)
        return;  // controllers write it every step; only a change wakes the bodies
    motor_ = motor;
    Changed(false);
}

void HingeJoint::SetUseSpring(bool use) {
    if (use == useSpring_) return;
    useSpring_ = use;
    Changed(false);
}

void HingeJoint::SetSpring(const JointSpring& spring) {
    // One NaN or infinite value drops the whole spring, so the stored one stays finite.
    if (!std::isfinite(spring.spring) || !std::isfinite(spring.damper) ||
        !std::isfinite(spring.targetPosition))
        return;
    if (spring.spring == spring_.spring && spring.damper == spring_.damper &&
        spring.targetPosition == spring_.targetPosition)
        return;
    spring_ = spring;
    Changed(false);
}

void HingeJoint::SetUseLimits(bool use) {
    if (use == useLimits_) return;
    useLimits_ = use;
    Changed(false);
}

void HingeJoint::SetLimits(const JointLimits& limits) {
    if (!std::isfinite(limits.min) || !std::isfinite(limits.max)) return;
    limits_ = limits;
    Changed(false);
}

Rigidbody* HingeJoint::body() const {
    return GetComponent<Rigidbody>();
}

float HingeJoint::angle() const {
    // A result of 0 can therefore also mean that no constraint exists, not just that the joint is
    // in its build pose.
    if (!binding_ || !binding_->constraint) return 0.0f;
    // getAngle returns a cached value, so without this call the angle would lag behind the bodies.
    binding_->constraint->calculateTransforms();
    return binding_->constraint->getAngle(0) * Mathf::Rad2Deg;
}

float HingeJoint::velocity() const {
    if (!binding_ || !binding_->constraint) return 0.0f;
    const btGeneric6DofSpring2Constraint& c = *binding_->constraint;
    const btRigidBody& b = c.getRigidBodyB();
    const btRigidBody& a = c.getRigidBodyA();
    // Column 0 is the constraint frame's X axis in body B's space; B's rotation turns it into
    // world space. If B turns at 1 rad/s about the joint axis and A is still, the dot product is
    // -1 and the result about 57.3 degrees per second.
    const btVector3 axis = b.getWorldTransform().getBasis() * c.getFrameOffsetB().getBasis().getColumn(0);
    return -(b.getAngularVelocity() - a.getAngularVelocity()).dot(axis) * Mathf::Rad2Deg;  // frame X is -axis
}

void HingeJoint::OnEnable() {
    if (PhysicsWorld* w = PhysicsSystem::current().WorldOf(*this)) w->Add(*this);
}

void HingeJoint::OnDisable() {
    if (world_) world_->Remove(*this);
}

}  // namespace eng
