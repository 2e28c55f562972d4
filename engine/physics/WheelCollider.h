#pragma once
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/JointTypes.h"
#include "engine/physics/WheelFrictionCurve.h"
#include "engine/physics/WheelHit.h"

namespace eng {

// A suspended wheel on a ray cast down the object's local y axis from center: a spring and damper
// hold the body up (resting at the spring's target position under its share of the weight), and a
// slip-curve tyre model turns motor torque, brake torque and steering into forces on the body the
// wheel belongs to (the nearest Rigidbody above it). It adds no shape of its own to the world, and
// it never stands on another body that has wheels (vehicles shove each other, they do not climb).
// The damper works on how fast the suspension's travel changes. A tyre's grip is one budget for
// forward and sideways force, growing a little slower than its load; a nearly still tyre holds
// like static friction, forwards too while its brake torque can hold it. Lengths in metres,
// torques in N m, angles in degrees.
class WheelCollider final : public Collider {
public:
    WheelCollider();
    WheelCollider(const WheelCollider& other);  // the copy starts at rest

    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& center) { center_ = center; }
    float radius() const { return radius_; }
    void SetRadius(float radius);
    float mass() const { return mass_; }
    void SetMass(float mass);
    float wheelDampingRate() const { return dampingRate_; }
    void SetWheelDampingRate(float rate);
    float suspensionDistance() const { return suspensionDistance_; }
    void SetSuspensionDistance(float distance);
    // Height above the wheel's rest base where the forces act.
    float forceAppPointDistance() const { return forceAppPointDistance_; }
    void SetForceAppPointDistance(float distance);
    JointSpring suspensionSpring() const { return spring_; }
    void SetSuspensionSpring(const JointSpring& spring);
    WheelFrictionCurve forwardFriction() const { return forwardFriction_; }
    void SetForwardFriction(const WheelFrictionCurve& curve);
    WheelFrictionCurve sidewaysFriction() const { return sidewaysFriction_; }
    void SetSidewaysFriction(const WheelFrictionCurve& curve);

    float motorTorque() const { return motorTorque_; }
    void SetMotorTorque(float torque);
    float brakeTorque() const { return brakeTorque_; }
    void SetBrakeTorque(float torque);  // negative counts as 0
    float steerAngle() const { return steerAngle_; }
    void SetSteerAngle(float degrees);

    // Splits the step into `stepsBelow` sub-steps under speedThreshold (m/s), `stepsAbove` over it.
    void ConfigureVehicleSubsteps(float speedThreshold, int stepsBelow, int stepsAbove);

    // Signed spin, forward positive. However hard it is driven, its rim never runs past 100 m/s.
    float rpm() const { return rpm_; }
    bool isGrounded() const { return grounded_; }
    // The share of the body's mass this wheel carries, from the wheel layout and centre of mass.
    float sprungMass() const { return sprungMass_; }
    // False (hit untouched) while the wheel is in the air.
    bool GetGroundHit(WheelHit& hit) const;
    // Where the visible wheel goes: its centre on the suspension and its steered, spun rotation.
    void GetWorldPose(Vector3& position, Quaternion& rotation) const;

    ShapeDesc Describe() const override { return {}; }

private:
    friend class WheelSolver;
    friend class PhysicsWorld;
    bool Accept(float value, const char* what) const;

    Vector3 center_;
    float radius_ = 0.5f;
    float mass_ = 20.0f;
    float dampingRate_ = 0.25f;
    float suspensionDistance_ = 0.3f;
    float forceAppPointDistance_ = 0.0f;
    JointSpring spring_{35000.0f, 4500.0f, 0.5f};
    WheelFrictionCurve forwardFriction_{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
    WheelFrictionCurve sidewaysFriction_{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
    float motorTorque_ = 0.0f;
    float brakeTorque_ = 0.0f;
    float steerAngle_ = 0.0f;
    float substepThreshold_ = 5.0f;
    int stepsBelow_ = 3;
    int stepsAbove_ = 1;

    // Simulation state (not copied).
    float omega_ = 0.0f;  // spin, rad/s
    float rpm_ = 0.0f;
    float spinAngle_ = 0.0f;  // visible rotation about the axle, degrees
    float extension_ = 0.0f;  // suspension extension below center, metres
    float sprungMass_ = 0.0f;
    bool grounded_ = false;
    WheelHit hit_;
};

}  // namespace eng
