#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace eng {

class PhysicsWorld;
struct BodyBinding;

// How AddForce and AddTorque read their value: a force (N, over the step), a mass-independent
// acceleration (m/s^2, over the step), an impulse (N s) or a direct velocity change (m/s).
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Freezes: position along world axes, rotation about the body's own axes.
enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr bool Has(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) != 0;
}

// A simulated body. Its colliders are those on its object and on descendants without a body of
// their own. A dynamic body's pose is written to its Transform after every physics step; moving
// the Transform yourself teleports it. A kinematic body follows its Transform (or MovePosition)
// and pushes dynamic bodies without being pushed. Values set before the body enters the world
// are kept and applied when it does. Bad input (NaN, infinite, non-positive mass) is logged once
// per body and ignored.
class Rigidbody final : public Component {
public:
    Rigidbody() = default;
    Rigidbody(const Rigidbody& other);  // copies the settings; the copy starts at rest
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float mass);
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints constraints);
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float radiansPerSecond);

    // Centre of mass relative to the object's position, in its rotated (unscaled) frame. Computed
    // from the colliders until set; cheap to change every step.
    Vector3 centerOfMass() const;
    void SetCenterOfMass(const Vector3& local);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;
    // Diagonal of the inertia tensor in the body frame (kg m^2).
    Vector3 inertiaTensor() const;

    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    Vector3 angularVelocity() const;  // radians per second, world axes
    void SetAngularVelocity(const Vector3& w);
    float speed() const { return velocity().magnitude(); }
    // Velocity of a world point fixed to the body.
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;
    Vector3 GetRelativePointVelocity(const Vector3& localPoint) const;

    // Forces and torques act in the coming physics step.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPosition,
                            ForceMode mode = ForceMode::Force);

    // The body's pose (its object's world pose).
    Vector3 position() const;
    Quaternion rotation() const;
    // The pose the body takes at the next physics step: a kinematic body moves there with the
    // matching velocity (pushing what it meets); a dynamic body is placed there keeping its velocity.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    bool isSleeping() const;
    void Sleep();
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;

private:
    friend class PhysicsWorld;
    friend class PhysicsSystem;
    friend class WheelSolver;
    friend class Collider;

    // What game code asked for since the last step, summed in world axes.
    struct Pending {
        Vector3 force, acceleration, impulse, velocityChange;
        Vector3 torque, angularAcceleration, angularImpulse, angularVelocityChange;
        bool any = false;
    };
    bool Accept(const Vector3& v, const char* what) const;
    void AddTorqueWorld(const Vector3& torque, ForceMode mode);

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float maxAngularVelocity_ = 50.0f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool explicitCenterOfMass_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    Vector3 centerOfMass_;
    Vector3 velocity_;         // kept here while the body is not in a world
    Vector3 angularVelocity_;  // likewise
    Pending pending_;
    bool hasMovePosition_ = false;
    bool hasMoveRotation_ = false;
    Vector3 movePosition_;
    Quaternion moveRotation_;

    PhysicsWorld* world_ = nullptr;   // runtime: the world it is registered in
    BodyBinding* binding_ = nullptr;  // runtime: owned by the world
};

}  // namespace eng
