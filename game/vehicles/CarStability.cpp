#include "game/vehicles/CarStability.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace game {

using eng::ForceMode;
using eng::Vector3;

namespace {
// Below this the push of rolling resistance fades out, so a truck at rest is not nudged about.
constexpr float kRollingFadeSpeed = 0.2f;
// Resting on the roof or a side: the truck's up this far from the sky, and about this slow.
constexpr float kOnItsSideUp = 0.35f;
constexpr float kRestingSpeed = 2.5f;
// The push lets go once the truck is this upright and drops onto its wheels.
constexpr float kUprightUp = 0.9f;
constexpr float kRightingLift = 0.5f;   // of gravity, to lift the roof off the ground while turning
constexpr float kRightingGain = 8.0f;   // 1/s, how hard the turn rate is held
constexpr float kRightingEase = 1.2f;
constexpr float kLiftUntilUp = 0.3f;    // the lift holds it up until it is this far round   // radians from upright where the turn starts to slow
constexpr float kAirSpinDamping = 0.8f;  // 1/s, spin taken out in the air while levelling
// The yaw hold lets the truck turn this much faster than its grip would, and never reins in below
// this speed (m/s), so it can still turn on the spot.
constexpr float kYawHeadroom = 1.15f;
constexpr float kYawHoldSpeed = 3.0f;
}  // namespace

CarStability::WheelTravel CarStability::Measure(const eng::WheelCollider& wheel) {
    WheelTravel w;
    const eng::Transform& t = wheel.transform();
    w.top = t.TransformPoint(wheel.center());
    w.up = t.up();
    eng::WheelHit hit;
    if (!wheel.GetGroundHit(hit)) return w;
    w.grounded = true;
    w.extension = Vector3::Dot(w.top - hit.point, w.up) - wheel.radius();
    // The compression the suspension worked with this step (its spring acted on that one).
    Vector3 hub;
    eng::Quaternion spin;
    wheel.GetWorldPose(hub, spin);
    w.compression = std::clamp(wheel.suspensionDistance() - Vector3::Dot(w.top - hub, w.up), 0.0f,
                               wheel.suspensionDistance());
    return w;
}

float CarStability::BumpDepth(const eng::WheelCollider& wheel, const WheelTravel& travel) const {
    if (!travel.grounded) return 0.0f;
    const float zone = wheel.suspensionDistance() * bumpStopZone;
    const float into = std::max(0.0f, travel.compression - (wheel.suspensionDistance() - zone));
    return into + std::max(0.0f, -travel.extension);
}

void CarStability::BumpStop(eng::Rigidbody& body, const eng::WheelCollider& wheel, const WheelTravel& travel) const {
    const float depth = BumpDepth(wheel, travel);
    if (depth <= 0.0f) return;
    const float closing = std::max(0.0f, -Vector3::Dot(body.GetPointVelocity(travel.top), travel.up));
    const float force = wheel.sprungMass() * (bumpStopStiffness * depth + bumpStopDamping * closing);
    body.AddForceAtPosition(travel.up * force, travel.top);
}

void CarStability::AntiRoll(eng::Rigidbody& body, const WheelTravel& left, const WheelTravel& right, float stiffness) {
    if (stiffness <= 0.0f || (!left.grounded && !right.grounded)) return;
    const float force = stiffness * (left.compression - right.compression);
    if (left.grounded) body.AddForceAtPosition(left.up * force, left.top);
    if (right.grounded) body.AddForceAtPosition(right.up * -force, right.top);
}

void CarStability::Resist(eng::Rigidbody& body, const Vector3& forward, const Vector3& up, bool grounded) const {
    const Vector3 v = body.velocity();
    const float speed = v.magnitude();
    if (speed < 1e-3f) return;
    Vector3 force = v * (-dragCoefficient * speed);
    if (grounded) {
        const float fade = std::min(1.0f, speed / kRollingFadeSpeed);
        const float weight = body.mass() * -eng::Physics::gravity().y;
        force += v * (-rollingResistance * weight * fade / speed);
        const float forwardSpeed = Vector3::Dot(v, forward);
        force += up * (-downforce * forwardSpeed * forwardSpeed);
    }
    body.AddForce(force);
}

void CarStability::AirControl(eng::Rigidbody& body, float pitchInput, float rollInput) const {
    const eng::Transform& t = body.transform();
    const Vector3 forward = t.forward(), right = t.right(), up = t.up();
    // Turning about +right dips the nose; about +forward lifts the right side.
    Vector3 spin = right * (pitchInput * airPitch) - forward * (rollInput * airRoll);
    const float roll = Vector3::Dot(Vector3::Cross(up, Vector3::up()), forward);
    const float rollRate = Vector3::Dot(body.angularVelocity(), forward);
    spin += forward * (roll * airLevelling - rollRate * kAirSpinDamping);
    body.AddTorque(spin, ForceMode::Acceleration);
}

void CarStability::HoldYaw(eng::Rigidbody& body, float grip) const {
    const Vector3 up = body.transform().up();
    const Vector3 v = body.velocity();
    const float speed = v.magnitude();
    if (yawAssist <= 0.0f || speed < kYawHoldSpeed) return;
    const float yaw = Vector3::Dot(body.angularVelocity(), up);
    const float most = kYawHeadroom * grip * -eng::Physics::gravity().y / speed;
    const float over = std::fabs(yaw) - most;
    if (over > 0.0f) body.AddTorque(up * (-std::copysign(over, yaw) * yawAssist), ForceMode::Acceleration);
}

void CarStability::SelfRight(eng::Rigidbody& body, float dt) {
    const eng::Transform& t = body.transform();
    const Vector3 up = t.up();
    const float upright = up.y;
    if (righting) {
        if (upright > kUprightUp) {
            righting = false;
            restingTime = 0.0f;
            return;
        }
        Vector3 axis = Vector3::Cross(up, Vector3::up());
        // Flat on the roof the way round is undecided: roll over the truck's own side.
        axis = axis.magnitude() > 0.05f ? axis.normalized() : t.forward();
        // Slowing as it comes round, so it drops onto its wheels instead of tumbling on.
        const float left = std::acos(std::clamp(upright, -1.0f, 1.0f));
        const Vector3 wanted = axis * (selfRightSpin * std::clamp(left / kRightingEase, 0.25f, 1.0f));
        body.AddTorque((wanted - body.angularVelocity()) * kRightingGain, ForceMode::Acceleration);
        if (upright < kLiftUntilUp)
            body.AddForce(Vector3::up() * (-eng::Physics::gravity().y * kRightingLift), ForceMode::Acceleration);
        return;
    }
    const bool resting = upright < kOnItsSideUp && body.velocity().magnitude() < kRestingSpeed;
    restingTime = resting ? restingTime + dt : 0.0f;
    if (restingTime >= selfRightDelay) righting = true;
}

}  // namespace game
