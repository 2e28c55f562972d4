#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/JointTypes.h"

namespace eng {

class Rigidbody;
class PhysicsWorld;
struct JointBinding;

// Lets the body on this object turn about one axis relative to the connected body (or the world
// when there is none). The axis and anchor are in this object's local frame; the connected side is
// fixed where it is when the joint is built. The joint angle is this body's turn about the axis,
// positive by Quaternion::AngleAxis, measured from the pose the joint was built in.
class HingeJoint final : public Component {
public:
    HingeJoint() = default;
    HingeJoint(const HingeJoint& other);
    ~HingeJoint() override;

    Vector3 axis() const { return axis_; }
    void SetAxis(const Vector3& axis);
    Vector3 anchor() const { return anchor_; }
    void SetAnchor(const Vector3& anchor);
    Rigidbody* connectedBody() const { return connectedBody_.get(); }
    void SetConnectedBody(Rigidbody* body);
    bool enableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool enable);

    bool useMotor() const { return useMotor_; }
    void SetUseMotor(bool use);
    JointMotor motor() const { return motor_; }
    void SetMotor(const JointMotor& motor);
    bool useSpring() const { return useSpring_; }
    void SetUseSpring(bool use);
    JointSpring spring() const { return spring_; }
    void SetSpring(const JointSpring& spring);
    bool useLimits() const { return useLimits_; }
    void SetUseLimits(bool use);
    JointLimits limits() const { return limits_; }
    void SetLimits(const JointLimits& limits);

    // Current angle (degrees) and angular speed (degrees per second) of the joint.
    float angle() const;
    float velocity() const;
    // The body this joint belongs to (on the same object).
    Rigidbody* body() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void Changed(bool rebuild);

    Vector3 axis_ = Vector3::right();
    Vector3 anchor_;
    Ref<Rigidbody> connectedBody_;
    bool enableCollision_ = false;
    bool useMotor_ = false;
    bool useSpring_ = false;
    bool useLimits_ = false;
    JointMotor motor_;
    JointSpring spring_;
    JointLimits limits_;

    PhysicsWorld* world_ = nullptr;
    JointBinding* binding_ = nullptr;
};

}  // namespace eng
