#include "engine/physics/detail/WheelSolver.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/detail/ExactRay.h"
#include "engine/physics/detail/TyreSolver.h"
#include "engine/physics/detail/WorldImpl.h"

namespace eng {
namespace {

// Slip ratio denominators: a free-rolling tyre measures slip against at least this speed, so the
// wheel settles on the ground speed instead of chattering; a driven or braked one against less.
constexpr float kFreeRollingMinSpeed = 4.0f;
constexpr float kDrivenMinSpeed = 0.5f;
// Slip angles are taken against at least this forward speed.
constexpr float kMinLateralSpeed = 1.0f;
// Below this speed a tyre holds like static friction instead of sliding slowly.
constexpr float kStickySpeed = 0.5f;
// Load sensitivity: at its resting load a tyre grips by its curves; at twice that load, about 11 %
// less per newton, at half of it about 7 % more.
constexpr float kLoadSensitivity = 0.15f;
// No rim runs faster than this (m/s, 360 km/h): far above any truck's top speed, and it keeps an
// over-torqued wheel from spinning up without bound.
constexpr float kMaxRimSpeed = 100.0f;
// A wheel meeting ground steeper than this to its travel (cosine) reads its approach speed as if
// the ground were this steep.
constexpr float kMinFacing = 0.2f;

// The ground under a wheel: the nearest solid, non-trigger collider on a layer the wheel collides
// with, skipping the wheel's own body and any other body on wheels: a wheel that stood on another
// vehicle would lift it and climb over it, where the two bodies should only shove each other.
struct WheelGround final : ExactRay::Filter {
    WheelGround(const PhysicsWorld::Impl& w, const btCollisionObject* self, uint32_t mask)
        : world(w), self(self), mask(mask) {}
    bool Wants(const btBroadphaseProxy& proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy.m_clientObject);
        if (o == self || !o->hasContactResponse()) return false;
        if (const auto* info = static_cast<const ObjectInfo*>(o->getUserPointer());
            info && info->kind == ObjectInfo::Kind::Body && info->body && !info->body->wheels.empty())
            return false;
        return (static_cast<uint32_t>(proxy.m_collisionFilterGroup) & mask) != 0;
    }
    bool Keeps(const btCollisionObject& o, int child) const override {
        const ColliderBinding* c = world.ColliderOf(&o, child);
        return !c || (c->layerBit & mask);
    }

    const PhysicsWorld::Impl& world;
    const btCollisionObject* self;
    uint32_t mask;
};

struct WheelFrame {
    ColliderBinding* binding = nullptr;
    WheelCollider* wheel = nullptr;
    Vector3 center, up, forward, axle;
    bool grounded = false;
    float extension = 0.0f;
    Vector3 point, normal;
    const btCollisionObject* ground = nullptr;
    ColliderBinding* groundCollider = nullptr;
    float sprungMass = 0.0f;
    bool wasGrounded = false;  // the last step's reading
    float lastExtension = 0.0f;
    // Worked out for the step.
    Vector3 tyreForward, tyreSide;
    btVector3 appRel;
    float normalForce = 0.0f, forwardSlip = 0.0f, sidewaysSlip = 0.0f;
    int tyre = -1;
    bool held = false;  // still, with its brake on
};

// Shares the body's mass among its wheels so their moments balance about the centre of mass,
// staying as even as the layout allows (least squares).
void SprungMasses(std::vector<WheelFrame>& wheels, const BodyBinding& b, float mass) {
    const size_t n = wheels.size();
    if (n == 0) return;
    if (n == 1) {
        wheels[0].sprungMass = mass;
        return;
    }
    const btTransform& x = b.rb->getCenterOfMassTransform();
    const btMatrix3x3 toLocal = x.getBasis().transpose();
    thread_local std::vector<btVector3> r;
    r.resize(n);
    for (size_t i = 0; i < n; ++i) r[i] = toLocal * (ToBt(wheels[i].center) - x.getOrigin());
    const float even = mass / static_cast<float>(n);
    // A A^T of the constraint rows [1, x_i, z_i] and the residual of the even split.
    btScalar sx = 0, sz = 0, sxx = 0, szz = 0, sxz = 0;
    for (const btVector3& p : r) {
        sx += p.x();
        sz += p.z();
        sxx += p.x() * p.x();
        szz += p.z() * p.z();
        sxz += p.x() * p.z();
    }
    const btScalar nn = static_cast<btScalar>(n);
    const btScalar eps = 1e-6f * (nn + sxx + szz);
    const btMatrix3x3 aat(nn + eps, sx, sz, sx, sxx + eps, sxz, sz, sxz, szz + eps);
    const btVector3 residual(0, -even * sx, -even * sz);
    const btVector3 lambda = aat.inverse() * residual;
    float total = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        const float m = even + lambda.x() + lambda.y() * r[i].x() + lambda.z() * r[i].z();
        wheels[i].sprungMass = std::isfinite(m) ? std::max(0.0f, m) : even;
        total += wheels[i].sprungMass;
    }
    if (total > 0.0f)
        for (WheelFrame& w : wheels) w.sprungMass *= mass / total;
}

float LoadSensitivity(float load, float restLoad) {
    if (!(restLoad > 0.0f)) return 1.0f;
    return (1.0f + kLoadSensitivity) / (1.0f + kLoadSensitivity * load / restLoad);
}

float SignOf(float v) {
    return v < 0.0f ? -1.0f : (v > 0.0f ? 1.0f : 0.0f);
}

}  // namespace

void WheelSolver::Step(PhysicsWorld::Impl& w, BodyBinding& b, float dt) {
    btRigidBody& rb = *b.rb;
    const Rigidbody& body = *b.body;
    bool driven = false;
    for (ColliderBinding* c : b.wheels) driven |= c->wheel->motorTorque_ != 0.0f;
    if (!rb.isActive()) {
        if (!driven) return;  // a parked body sleeps until something drives it
        rb.activate(true);
    }

    thread_local std::vector<WheelFrame> frames;
    frames.clear();
    for (ColliderBinding* c : b.wheels) {
        WheelCollider& wheel = *c->wheel;
        if (!wheel.isActiveAndEnabled()) continue;
        const Transform& t = wheel.transform();
        WheelFrame f;
        f.binding = c;
        f.wheel = &wheel;
        f.up = t.up();
        f.center = t.TransformPoint(wheel.center_);
        const Quaternion steer = Quaternion::AngleAxis(wheel.steerAngle_, f.up);
        f.forward = steer * t.forward();
        f.axle = steer * t.right();
        f.wasGrounded = wheel.grounded_;
        f.lastExtension = wheel.extension_;
        if (!Finite(f.center) || !Finite(f.up)) continue;  // a broken pose casts nothing
        frames.push_back(f);
    }
    SprungMasses(frames, b, body.mass_);

    // Each wheel's ray: from one radius above the hub, so a fully compressed wheel still finds the
    // ground, to one radius below its longest reach. The wheels of a body usually share a layer,
    // so the broadphase is asked once for what lies round all of them.
    const auto rayOf = [](const WheelFrame& f) {
        const float r = f.wheel->radius_;
        return std::pair{ToBt(f.center + f.up * r), ToBt(f.center - f.up * (f.wheel->suspensionDistance_ + r))};
    };
    thread_local ExactRay::Near nearby;
    bool gathered = false;
    uint32_t gatheredMask = 0;
    const auto gather = [&](uint32_t mask) {
        btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
        for (const WheelFrame& f : frames) {
            if (w.system.LayerCollisionMask(f.wheel->gameObject().layer()) != mask) continue;
            const auto [from, to] = rayOf(f);
            lo.setMin(from);
            lo.setMin(to);
            hi.setMax(from);
            hi.setMax(to);
        }
        nearby.Gather(w.world, lo, hi, WheelGround(w, &rb, mask));
        gathered = true;
        gatheredMask = mask;
    };

    for (WheelFrame& f : frames) {
        WheelCollider& wheel = *f.wheel;
        // The wheel's own layer decides what it stands on (a ghost's wheels see the ground only).
        const uint32_t mask = w.system.LayerCollisionMask(wheel.gameObject().layer());
        const float r = wheel.radius_;
        const float d = wheel.suspensionDistance_;
        const auto [from, to] = rayOf(f);
        const WheelGround ground(w, &rb, mask);
        if (!gathered || gatheredMask != mask) gather(mask);
        ExactRay::Hit hit;
        f.extension = d;
        if (nearby.Cast(from, to, ground, hit)) {
            const float travel = hit.fraction * (d + 2.0f * r) - 2.0f * r;
            f.grounded = true;
            f.extension = std::clamp(travel, 0.0f, d);
            f.point = ToEng(hit.point);
            f.normal = ToEng(hit.normal);
            f.ground = hit.object;
            f.groundCollider = w.ColliderOf(hit.object, hit.child);
        }
    }

    const bool kinematic = b.kinematicInWorld;
    const bool teleported = std::exchange(b.teleported, false);
    const Vector3 gravity = w.gravity;
    const btVector3 com = rb.getCenterOfMassPosition();
    thread_local std::vector<TyreSolver::Tyre> tyres;
    tyres.clear();
    for (WheelFrame& f : frames) {
        WheelCollider& wheel = *f.wheel;
        const float r = wheel.radius_;
        const float d = wheel.suspensionDistance_;
        const float inertia = std::max(0.5f * wheel.mass_ * r * r, 1e-4f);
        const float maxOmega = kMaxRimSpeed / r;
        const Vector3 down = -f.up;
        wheel.sprungMass_ = f.sprungMass;
        wheel.grounded_ = f.grounded;
        wheel.extension_ = f.extension;
        f.tyreForward = f.forward;
        f.tyreSide = f.axle;
        const float target = std::clamp(wheel.spring_.targetPosition, 0.0f, 1.0f);
        const Vector3 app = f.center + down * (d * (1.0f - target) + r) + f.up * wheel.forceAppPointDistance_;
        f.appRel = ToBt(app) - com;

        if (!f.grounded) {
            // In the air the wheel only answers to its motor, brake and bearing damping.
            float omega = wheel.omega_;
            omega = (omega + dt * wheel.motorTorque_ / inertia) / (1.0f + dt * wheel.dampingRate_ / inertia);
            if (wheel.brakeTorque_ > 0.0f) {
                const float brake = dt * wheel.brakeTorque_ / inertia;
                omega = std::fabs(omega) <= brake ? 0.0f : omega - SignOf(omega) * brake;
            }
            wheel.omega_ = std::clamp(omega, -maxOmega, maxOmega);
            continue;
        }

        btVector3 groundVelocity(0, 0, 0);
        if (const btRigidBody* g = btRigidBody::upcast(f.ground))
            groundVelocity = g->getVelocityInLocalPoint(ToBt(f.point) - g->getCenterOfMassPosition());
        const Vector3 v = ToEng(rb.getVelocityInLocalPoint(ToBt(f.point) - com) - groundVelocity);
        // Suspension: spring about the target plus the carried weight, so the body rests there.
        // The damper works on how fast the travel changes: step to step while the wheel stays on
        // the ground, else (landing, or put down by game code) from the approach to the ground.
        const float compression = d - f.extension;
        float compressionSpeed;
        if (f.wasGrounded && !teleported) {
            compressionSpeed = (f.lastExtension - f.extension) / dt;
        } else {
            const float facing = std::max(Vector3::Dot(f.normal, f.up), kMinFacing);
            compressionSpeed = -Vector3::Dot(v, f.normal) / facing;
        }
        const float restLoad = f.sprungMass * std::max(0.0f, Vector3::Dot(gravity, down));
        f.normalForce = std::max(0.0f, wheel.spring_.spring * (compression - target * d) +
                                           wheel.spring_.damper * compressionSpeed + restLoad);
        // The tyre's grip grows a little slower than its load.
        const float grip = f.normalForce * LoadSensitivity(f.normalForce, restLoad);

        Vector3 tyreSide = (f.axle - f.normal * Vector3::Dot(f.axle, f.normal)).normalized();
        if (tyreSide == Vector3::zero()) tyreSide = f.axle;
        const Vector3 tyreForward = Vector3::Cross(tyreSide, f.normal).normalized();
        f.tyreForward = tyreForward;
        f.tyreSide = tyreSide;
        const float vLong = Vector3::Dot(v, tyreForward);
        const float vLat = Vector3::Dot(v, tyreSide);
        const WheelFrictionCurve& fc = wheel.forwardFriction_;
        const WheelFrictionCurve& sc = wheel.sidewaysFriction_;

        // Combined slip: the tyre's grip is shared between pulling and cornering by how far each
        // slip is towards its curve's peak, so a locked or spinning wheel loses its side grip.
        f.sidewaysSlip = std::atan(vLat / std::max(std::fabs(vLong), kMinLateralSpeed));
        const float fStiff = std::max(0.0f, fc.stiffness), sStiff = std::max(0.0f, sc.stiffness);
        const float fReach = std::max(fc.extremumSlip, 1e-4f), sReach = std::max(sc.extremumSlip, 1e-4f);
        const float latRatio = f.sidewaysSlip / sReach;
        auto combined = [&](float longSlip) {
            const float a = longSlip / fReach;
            return std::sqrt(a * a + latRatio * latRatio);
        };

        // Wheel spin, sub-stepped and implicit in the tyre's slip stiffness so it stays stable.
        const int steps =
            std::max(1, std::fabs(vLong) < wheel.substepThreshold_ ? wheel.stepsBelow_ : wheel.stepsAbove_);
        const float h = dt / static_cast<float>(steps);
        const bool torqued = wheel.motorTorque_ != 0.0f || wheel.brakeTorque_ > 0.0f;
        float omega = wheel.omega_;
        float forceSum = 0.0f, slip = 0.0f;
        for (int i = 0; i < steps; ++i) {
            const float surface = omega * r;
            const float denom = std::max(
                {std::fabs(vLong), std::fabs(surface), torqued ? kDrivenMinSpeed : kFreeRollingMinSpeed});
            slip = (surface - vLong) / denom;
            const float rho = combined(slip);
            const float share = rho > 1e-6f ? std::fabs(slip / fReach) / rho : 0.0f;
            const float force = SignOf(slip) * grip * fStiff * fc.Evaluate(rho * fReach) * share;
            const float k = grip * fStiff * fc.initialSlope() * r / denom;
            const float implicit = 1.0f + h * (k * r + wheel.dampingRate_) / inertia;
            float next = omega + h * (wheel.motorTorque_ - force * r - wheel.dampingRate_ * omega) / inertia /
                                     implicit;
            if (wheel.brakeTorque_ > 0.0f) {
                const float brake = h * wheel.brakeTorque_ / inertia / implicit;
                next = std::fabs(next) <= brake ? 0.0f : next - SignOf(next) * brake;
                if (omega != 0.0f && next * omega < 0.0f) next = 0.0f;  // brakes on and reversing: lock
            }
            forceSum += force;
            omega = std::clamp(next, -maxOmega, maxOmega);
        }
        f.forwardSlip = -slip;
        const float rho = combined(slip);
        const float latShare = rho > 1e-6f ? std::fabs(latRatio) / rho : 0.0f;

        // What the tyres settle together: a nearly still tyre holds like static friction with all
        // its grip (forwards too while its brake holds it and the motor cannot turn it); a locked
        // sliding one pushes no harder than its curve; a rolling one pulls with what its spin gives.
        TyreSolver::Tyre t;
        t.at = f.appRel;
        t.forward = ToBt(tyreForward);
        t.side = ToBt(tyreSide);
        t.ground = groundVelocity;
        t.support = ToBt(f.up * f.normalForce);
        t.forwardGrip = grip * fStiff * fc.peak();
        t.sidewaysGrip = grip * sStiff * sc.peak();
        t.forwardForce = forceSum / static_cast<float>(steps);
        t.sidewaysForce = -SignOf(f.sidewaysSlip) * grip * sStiff * sc.Evaluate(rho * sReach) * latShare;
        const bool still = std::fabs(vLong) < kStickySpeed && std::fabs(vLat) < kStickySpeed;
        const float brake = wheel.brakeTorque_, motor = wheel.motorTorque_;
        t.sidewaysLimit = still ? t.sidewaysGrip : std::fabs(t.sidewaysForce);
        if (still && brake > 0.0f && brake >= std::fabs(motor)) {
            f.held = true;
            t.forwardFree = true;
            t.forwardLow = std::max(-t.forwardGrip, (motor - brake) / r);
            t.forwardHigh = std::min(t.forwardGrip, (motor + brake) / r);
        } else if (omega == 0.0f && brake > 0.0f) {
            t.forwardFree = true;
            t.forwardLow = -std::fabs(t.forwardForce);
            t.forwardHigh = std::fabs(t.forwardForce);
        }
        wheel.omega_ = omega;
        f.tyre = static_cast<int>(tyres.size());
        tyres.push_back(t);
    }
    if (!kinematic) TyreSolver::Solve(rb, dt, tyres);

    for (WheelFrame& f : frames) {
        WheelCollider& wheel = *f.wheel;
        if (f.held) {
            // Held still unless the brake had to give way (its torque, not the grip, ran out).
            const TyreSolver::Tyre& t = tyres[static_cast<size_t>(f.tyre)];
            const float r = wheel.radius_, motor = wheel.motorTorque_, brake = wheel.brakeTorque_;
            const float low = (motor - brake) / r, high = (motor + brake) / r;
            const float give = 1e-3f * (std::fabs(t.forwardForce) + 1.0f);
            const bool slips = (low > -t.forwardGrip && t.forwardForce <= low + give) ||
                               (high < t.forwardGrip && t.forwardForce >= high - give);
            if (!slips) wheel.omega_ = 0.0f;
        }
        wheel.rpm_ = wheel.omega_ * 60.0f / (2.0f * Mathf::PI);
        wheel.spinAngle_ = std::fmod(wheel.spinAngle_ + wheel.omega_ * dt * Mathf::Rad2Deg, 360.0f);
        if (!f.grounded) continue;
        wheel.hit_.point = f.point;
        wheel.hit_.normal = f.normal;
        wheel.hit_.forwardDir = f.tyreForward;
        wheel.hit_.sidewaysDir = f.tyreSide;
        wheel.hit_.force = f.normalForce;
        wheel.hit_.forwardSlip = f.forwardSlip;
        wheel.hit_.sidewaysSlip = f.sidewaysSlip;
        wheel.hit_.collider = f.groundCollider ? f.groundCollider->collider : nullptr;
        if (kinematic) continue;

        const TyreSolver::Tyre& t = tyres[static_cast<size_t>(f.tyre)];
        const btVector3 force = t.support + t.forward * t.forwardForce + t.side * t.sidewaysForce;
        if (!std::isfinite(force.length2())) continue;
        rb.applyForce(force, f.appRel);
        if (btRigidBody* g = const_cast<btRigidBody*>(btRigidBody::upcast(f.ground));
            g && !g->isStaticOrKinematicObject()) {
            g->applyForce(-force, ToBt(f.point) - g->getCenterOfMassPosition());
            g->activate(true);
        }
    }
}

}  // namespace eng
