/*
 * Holds a wheel's settings and reports its simulated state. The setters pass their floats through
 * Accept, so a NaN or infinity leaves the old value in place; some then clamp or refuse values out
 * of range. GetGroundHit and GetWorldPose only read the contact, suspension extension and spin
 * angle, which are simulation state that no setter here changes.
 */
#include "engine/physics/WheelCollider.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace eng {

// Starts with the suspension fully extended, as for a wheel hanging in the air.
WheelCollider::WheelCollider() {
    extension_ = suspensionDistance_;
}

// Copies settings only: spin, contact and sprung mass fall back to their member defaults, and the
// suspension starts fully extended. A new setting must be added to this list, or copies will
// silently get its default.
WheelCollider::WheelCollider(const WheelCollider& other)
    : Collider(other),
      center_(other.center_),
      radius_(other.radius_),
      mass_(other.mass_),
      dampingRate_(other.dampingRate_),
      suspensionDistance_(other.suspensionDistance_),
      forceAppPointDistance_(other.forceAppPointDistance_),
      spring_(other.spring_),
      forwardFriction_(other.forwardFriction_),
      sidewaysFriction_(other.sidewaysFriction_),
      motorTorque_(other.motorTorque_),
      brakeTorque_(other.brakeTorque_),
      steerAngle_(other.steerAngle_),
      substepThreshold_(other.substepThreshold_),
      stepsBelow_(other.stepsBelow_),
      stepsAbove_(other.stepsAbove_),
      extension_(other.suspensionDistance_) {}

bool WheelCollider::Accept(float value, const char* what) const {
    if (std::isfinite(value)) return true;
    // The key joins the instance ID and the setting's name, so one wheel's warning does not stand
    // in for another wheel's or another setting's.
    Log::WarningOnce(
        "physics.wheel:" + std::to_string(GetInstanceID()) + ":" + what,
        "WheelCollider on '" + gameObject().name() + "': a NaN or infinite " + what + " was ignored");
    return false;
}

void WheelCollider::SetRadius(float radius) {
    if (!Accept(radius, "radius")) return;
    if (!(radius > 0.0f)) {
        WarnBadShape("wheel radius must be above zero");
        return;
    }
    // No MarkShapeDirty is needed, since Describe returns an empty description and there is no
    // shape to rebuild.
    radius_ = radius;
}

void WheelCollider::SetMass(float mass) {
    if (!Accept(mass, "mass")) return;
    if (!(mass > 0.0f)) {
        WarnBadShape("wheel mass must be above zero");
        return;
    }
    mass_ = mass;
}

void WheelCollider::SetWheelDampingRate(float rate) {
    if (Accept(rate, "damping rate")) dampingRate_ = rate < 0.0f ? 0.0f : rate;
}

void WheelCollider::SetSuspensionDistance(float distance) {
    if (Accept(distance, "suspension distance")) suspensionDistance_ = distance < 0.0f ? 0.0f : distance;
}

void WheelCollider::SetForceAppPointDistance(float distance) {
    if (Accept(distance, "force point distance")) forceAppPointDistance_ = distance;
}

void WheelCollider::SetSuspensionSpring(const JointSpring& spring) {
    // All or nothing: one bad field keeps the whole previous spring, and only the first bad one is
    // reported.
    if (!Accept(spring.spring, "spring") || !Accept(spring.damper, "damper") ||
        !Accept(spring.targetPosition, "target position"))
        return;
    spring_ = spring;
}

void WheelCollider::SetForwardFriction(const WheelFrictionCurve& curve) {
    // A NaN or infinity in one term makes the whole sum non-finite, so a single check covers all
    // five fields.
    if (Accept(curve.extremumSlip + curve.extremumValue + curve.asymptoteSlip + curve.asymptoteValue +
                   curve.stiffness,
               "forward friction"))
        forwardFriction_ = curve;
}

void WheelCollider::SetSidewaysFriction(const WheelFrictionCurve& curve) {
    if (Accept(curve.extremumSlip + curve.extremumValue + curve.asymptoteSlip + curve.asymptoteValue +
                   curve.stiffness,
               "sideways friction"))
        sidewaysFriction_ = curve;
}

void WheelCollider::SetMotorTorque(float torque) {
    if (Accept(torque, "motor torque")) motorTorque_ = torque;
}

void WheelCollider::SetBrakeTorque(float torque) {
    // A negative brake torque is stored as 0, whereas motor torque keeps its sign.
    if (Accept(torque, "brake torque")) brakeTorque_ = torque < 0.0f ? 0.0f : torque;
}

void WheelCollider::SetSteerAngle(float degrees) {
    if (Accept(degrees, "steer angle")) steerAngle_ = degrees;
}

void WheelCollider::ConfigureVehicleSubsteps(float speedThreshold, int stepsBelow, int stepsAbove) {
    // A refused threshold leaves both step counts unchanged as well.
    if (!Accept(speedThreshold, "sub-step speed")) return;
    substepThreshold_ = speedThreshold;
    // Counts are held to 1..32, so 0 becomes 1 and 50 becomes 32; the step is thus split into at
    // least one part.
    stepsBelow_ = stepsBelow < 1 ? 1 : (stepsBelow > 32 ? 32 : stepsBelow);
    stepsAbove_ = stepsAbove < 1 ? 1 : (stepsAbove > 32 ? 32 : stepsAbove);
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!grounded_) return false;
    hit = hit_;
    return true;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    const Transform& t = transform();
    const Vector3 up = t.up();
    // The centre hangs below its mounting point along the object's own up axis: an extension of
    // 0.3 puts it 0.3 m lower. The scale affects center_ through TransformPoint but not the
    // extension.
    position = t.TransformPoint(center_) - up * extension_;
    // Read from the right: spin about the axle, then steer about the local up axis, then the
    // object's rotation. Swapping spin and steer would make the steering axis roll with the wheel.
    rotation = t.rotation() * Quaternion::AngleAxis(steerAngle_, Vector3::up()) *
               Quaternion::AngleAxis(spinAngle_, Vector3::right());
}

}  // namespace eng
