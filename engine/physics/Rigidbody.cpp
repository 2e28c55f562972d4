/*
 * Holds a body's settings and passes them to its Bullet body while it is registered with a world.
 * Registration follows enabling and disabling; without a binding, setters keep values in fields
 * that are read when the body is added. Velocity changes act at once, forces and moves wait for
 * the next physics step, and changes to mass, drag or gravity use are marked for the next sync.
 * Vector input is checked for NaN and infinity before it is stored, as one bad value would spread
 * through the simulation.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/detail/WorldImpl.h"

namespace eng {
namespace {

// In metres per second; SetVelocity shortens faster vectors to this length.
constexpr float kMaxSpeed = 1000.0f;

// Both flags are needed: SyncStructure looks at the bodies' own flags only when structureDirty is
// set.
void MarkMass(PhysicsWorld* world, BodyBinding* binding) {
    if (!world || !binding) return;
    binding->massDirty = true;
    world->impl().structureDirty = true;
}

}  // namespace

// Copies settings but no registration, velocity, pending forces or queued moves: a copy sharing
// the binding would remove the original's body on destruction.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      mass_(other.mass_),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_),
      maxAngularVelocity_(other.maxAngularVelocity_),
      useGravity_(other.useGravity_),
      isKinematic_(other.isKinematic_),
      explicitCenterOfMass_(other.explicitCenterOfMass_),
      constraints_(other.constraints_),
      centerOfMass_(other.centerOfMass_) {}

// The world's binding points at this object, so it must go before the object does.
Rigidbody::~Rigidbody() {
    if (world_) world_->Remove(*this);
}

// The warning key holds the body's id and the kind of input, so a bad force does not hide a later
// warning about a bad velocity.
bool Rigidbody::Accept(const Vector3& v, const char* what) const {
    if (Finite(v)) return true;
    Log::WarningOnce(
        "physics.input:" + std::to_string(GetInstanceID()) + ":" + what,
        "Rigidbody on '" + gameObject().name() + "': a NaN or infinite " + what + " was ignored");
    return false;
}

void Rigidbody::SetMass(float mass) {
    // NaN fails the first comparison and infinity the second test; the old mass stays in both
    // cases.
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        Log::WarningOnce("physics.mass:" + std::to_string(GetInstanceID()),
                         "Rigidbody on '" + gameObject().name() + "': mass must be above zero; it stays " +
                             std::to_string(mass_));
        return;
    }
    if (mass == mass_) return;
    mass_ = mass;
    MarkMass(world_, binding_);
}

void Rigidbody::SetDrag(float drag) {
    // Unlike mass, zero is allowed here.
    if (!(drag >= 0.0f) || !std::isfinite(drag)) {
        Log::WarningOnce("physics.drag:" + std::to_string(GetInstanceID()),
                         "Rigidbody on '" + gameObject().name() + "': drag must be zero or more");
        return;
    }
    drag_ = drag;
    MarkMass(world_, binding_);
}

void Rigidbody::SetAngularDrag(float drag) {
    if (!(drag >= 0.0f) || !std::isfinite(drag)) {
        Log::WarningOnce("physics.drag:" + std::to_string(GetInstanceID()),
                         "Rigidbody on '" + gameObject().name() + "': drag must be zero or more");
        return;
    }
    angularDrag_ = drag;
    MarkMass(world_, binding_);
}

void Rigidbody::SetUseGravity(bool use) {
    if (use == useGravity_) return;
    useGravity_ = use;
    MarkMass(world_, binding_);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    // A move queued under the old mode must not act under the new one.
    hasMovePosition_ = hasMoveRotation_ = false;
    MarkMass(world_, binding_);
    // Meshes are built differently for moving and kinematic bodies.
    if (world_) world_->MarkTopologyDirty();
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    if (constraints == constraints_) return;  // often written every step
    constraints_ = constraints;
    if (binding_) {
        btRigidBody& rb = *binding_->rb;
        btVector3 v = rb.getLinearVelocity();
        // Position is frozen along world axes, so the components can simply be cleared.
        if (Has(constraints, RigidbodyConstraints::FreezePositionX)) v.setX(0);
        if (Has(constraints, RigidbodyConstraints::FreezePositionY)) v.setY(0);
        if (Has(constraints, RigidbodyConstraints::FreezePositionZ)) v.setZ(0);
        rb.setLinearVelocity(v);
        const btMatrix3x3& basis = rb.getWorldTransform().getBasis();
        btVector3 w = rb.getAngularVelocity();
        const RigidbodyConstraints axes[3] = {RigidbodyConstraints::FreezeRotationX,
                                              RigidbodyConstraints::FreezeRotationY,
                                              RigidbodyConstraints::FreezeRotationZ};
        // Rotation is frozen about the body's own axes. Column i of the basis is local axis i in
        // world space, and subtracting the projection removes the spin about it. For an unrotated
        // body with Y frozen, (0, 3, 1) becomes (0, 0, 1).
        for (int i = 0; i < 3; ++i)
            if (Has(constraints, axes[i])) w -= basis.getColumn(i) * w.dot(basis.getColumn(i));
        rb.setAngularVelocity(w);
        rb.activate(true);
    }
    MarkMass(world_, binding_);
}

void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond) {
    // NaN is refused but infinity passes and means no limit. Just later SetAngularVelocity calls
    // are clamped here; the present spin is left alone.
    if (!(radiansPerSecond >= 0.0f)) {
        Log::WarningOnce(
            "physics.maxw:" + std::to_string(GetInstanceID()),
            "Rigidbody on '" + gameObject().name() + "': maximum angular velocity must be zero or more");
        return;
    }
    maxAngularVelocity_ = radiansPerSecond;
}

// While registered the binding's value counts, which may differ from the stored one.
Vector3 Rigidbody::centerOfMass() const {
    return binding_ ? binding_->com : centerOfMass_;
}

void Rigidbody::SetCenterOfMass(const Vector3& local) {
    if (!Accept(local, "centre of mass")) return;
    explicitCenterOfMass_ = true;
    centerOfMass_ = local;
    // Unregistered bodies need no more than the field, which Add copies into the binding.
    if (binding_) world_->impl().ShiftCenterOfMass(*binding_, local);
}

void Rigidbody::ResetCenterOfMass() {
    explicitCenterOfMass_ = false;
    if (binding_) {
        // Has the body's shape put together again at the next sync.
        binding_->compoundDirty = true;
        world_->impl().structureDirty = true;
    }
}

Vector3 Rigidbody::worldCenterOfMass() const {
    const Transform& t = transform();
    // Scale is left out on purpose of the formula: at position (0, 1, 0), unrotated, a centre of
    // (0, -0.5, 0) gives (0, 0.5, 0) at any scale.
    return t.position() + t.rotation() * centerOfMass();
}

Vector3 Rigidbody::inertiaTensor() const {
    // Zero until the body is registered.
    return binding_ ? binding_->localInertia : Vector3{};
}

Vector3 Rigidbody::velocity() const {
    return binding_ ? ToEng(binding_->rb->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(const Vector3& v) {
    if (!Accept(v, "velocity")) return;
    Vector3 value = v;
    if (value.sqrMagnitude() > kMaxSpeed * kMaxSpeed) {
        Log::WarningOnce("physics.speed:" + std::to_string(GetInstanceID()),
                         "Rigidbody on '" + gameObject().name() + "': speeds above 1000 m/s are clamped");
        // Keeps the direction: (3000, 4000, 0) has length 5000 and becomes (600, 800, 0).
        value = value.normalized() * kMaxSpeed;
    }
    if (!binding_) {
        velocity_ = value;
        return;
    }
    if (isKinematic_) return;  // a kinematic body's velocity comes from its moves
    btRigidBody& rb = *binding_->rb;
    // The linear factor is zero along frozen axes, so a frozen direction gets no speed.
    rb.setLinearVelocity(ToBt(value) * rb.getLinearFactor());
    // Bullet does not move a sleeping body, so it has to be woken for the new speed to show.
    rb.activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    return binding_ ? ToEng(binding_->rb->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    if (!Accept(w, "angular velocity")) return;
    Vector3 value = w;
    // Clamped without a warning, unlike linear speed.
    if (value.sqrMagnitude() > maxAngularVelocity_ * maxAngularVelocity_)
        value = value.normalized() * maxAngularVelocity_;
    if (!binding_) {
        angularVelocity_ = value;
        return;
    }
    if (isKinematic_) return;
    btRigidBody& rb = *binding_->rb;
    btVector3 bw = ToBt(value);
    const btMatrix3x3& basis = rb.getWorldTransform().getBasis();
    const RigidbodyConstraints axes[3] = {RigidbodyConstraints::FreezeRotationX,
                                          RigidbodyConstraints::FreezeRotationY,
                                          RigidbodyConstraints::FreezeRotationZ};
    // Drops spin about frozen local axes, as SetConstraints does for the spin already present.
    for (int i = 0; i < 3; ++i)
        if (Has(constraints_, axes[i])) bw -= basis.getColumn(i) * bw.dot(basis.getColumn(i));
    rb.setAngularVelocity(bw);
    rb.activate(true);
}

// Adds the turning part to the speed of the centre of mass. At rest but spinning at (0, 2, 0), a
// point offset by (1, 0, 0) moves at (0, 0, -2).
Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    return velocity() + Vector3::Cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

Vector3 Rigidbody::GetRelativePointVelocity(const Vector3& localPoint) const {
    return GetPointVelocity(transform().TransformPoint(localPoint));
}

// Sums the push for the next step, so velocity() does not change right away. Each mode has its own
// sum because mass and step length enter differently. Kinematic bodies ignore forces.
void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (!Accept(force, "force") || isKinematic_) return;
    switch (mode) {
        case ForceMode::Force:
            pending_.force += force;
            break;
        case ForceMode::Acceleration:
            pending_.acceleration += force;
            break;
        case ForceMode::Impulse:
            pending_.impulse += force;
            break;
        case ForceMode::VelocityChange:
            pending_.velocityChange += force;
            break;
    }
    pending_.any = true;
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
    AddForce(rotation() * force, mode);
}

// Does no checks of its own; callers must already have refused bad input and kinematic bodies.
void Rigidbody::AddTorqueWorld(const Vector3& torque, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            pending_.torque += torque;
            break;
        case ForceMode::Acceleration:
            pending_.angularAcceleration += torque;
            break;
        case ForceMode::Impulse:
            pending_.angularImpulse += torque;
            break;
        case ForceMode::VelocityChange:
            pending_.angularVelocityChange += torque;
            break;
    }
    pending_.any = true;
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!Accept(torque, "torque") || isKinematic_) return;
    AddTorqueWorld(torque, mode);
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) {
    AddTorque(rotation() * torque, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPosition, ForceMode mode) {
    // Everything is checked before anything is added, so a bad position does not leave a force
    // without its torque.
    if (!Accept(force, "force") || !Accept(worldPosition, "force position") || isKinematic_) return;
    // The mass-independent modes act as the matching force or impulse of this body's mass, so the
    // turn they cause follows the body's inertia like any push at a point.
    Vector3 f = force;
    ForceMode m = mode;
    if (mode == ForceMode::Acceleration) {
        f = force * mass_;
        m = ForceMode::Force;
    } else if (mode == ForceMode::VelocityChange) {
        f = force * mass_;
        m = ForceMode::Impulse;
    }
    AddForce(f, m);
    // For a mass of 500, a velocity change of (0, 0, 2) becomes an impulse of (0, 0, 1000);
    // applied at an offset of (1, 0, 0) it adds an angular impulse of (0, -1000, 0).
    AddTorqueWorld(Vector3::Cross(worldPosition - worldCenterOfMass(), f), m);
}

Vector3 Rigidbody::position() const {
    return transform().position();
}
Quaternion Rigidbody::rotation() const {
    return transform().rotation();
}

// Waits for the next step while registered, and a second call before then replaces the first.
// Without a world the transform moves at once.
void Rigidbody::MovePosition(const Vector3& position) {
    if (!Accept(position, "position")) return;
    if (!binding_) {
        transform().SetPosition(position);
        return;
    }
    movePosition_ = position;
    hasMovePosition_ = true;
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    // The dot product is the squared length, so quaternions shorter than about 0.000001 are
    // refused: they have no usable direction to normalise.
    if (!Finite(rotation) || Quaternion::Dot(rotation, rotation) < 1e-12f) {
        Log::WarningOnce("physics.input:" + std::to_string(GetInstanceID()) + ":rotation",
                         "Rigidbody on '" + gameObject().name() + "': a NaN or zero rotation was ignored");
        return;
    }
    if (!binding_) {
        transform().SetRotation(rotation.normalized());
        return;
    }
    moveRotation_ = rotation.normalized();
    hasMoveRotation_ = true;
}

// An unregistered body counts as awake.
bool Rigidbody::isSleeping() const {
    return binding_ && !binding_->rb->isActive();
}

void Rigidbody::Sleep() {
    if (!binding_ || isKinematic_) return;
    btRigidBody& rb = *binding_->rb;
    // Velocities are cleared so that the body does not resume its old motion when something wakes
    // it.
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
    rb.setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (binding_) binding_->rb->activate(true);
}

void Rigidbody::OnEnable() {
    // In a scene that runs no hooks there is no world, and the body goes on working from its
    // fields.
    if (PhysicsWorld* w = PhysicsSystem::current().WorldOf(*this)) w->Add(*this);
}

void Rigidbody::OnDisable() {
    // Also resets the stored velocity, so the body is at rest when enabled again.
    if (world_) world_->Remove(*this);
}

void Rigidbody::OnTransformParentChanged() {
    // Colliders find their body by walking up the parents, so a new parent can change who owns
    // what.
    if (world_) world_->MarkTopologyDirty();
}

}  // namespace eng
