#include "engine/physics/detail/TyreSolver.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// Sweeps over the tyres, at most; they stop once no force moves by more than this share of the
// largest grip (tyres rolling on their curves settle in one or two).
constexpr int kSweeps = 10;
constexpr float kSettled = 1e-4f;

// How one direction of one tyre moves the body: its velocity change per newton-second.
struct Row {
    btVector3 linear, angular;
    float mass;  // effective mass along the direction at the tyre
};

Row MakeRow(const btRigidBody& body, const btVector3& at, const btVector3& dir) {
    Row r;
    r.linear = dir * body.getLinearFactor() * body.getInvMass();
    r.angular = body.getInvInertiaTensorWorld() * at.cross(dir) * body.getAngularFactor();
    const float k = dir.dot(r.linear) + r.angular.dot(at.cross(dir));
    r.mass = k > 1e-9f ? 1.0f / k : 0.0f;
    return r;
}

}  // namespace

void TyreSolver::Solve(const btRigidBody& body, float dt, std::vector<Tyre>& tyres) {
    if (tyres.empty() || body.getInvMass() <= 0.0f || dt <= 0.0f) return;

    // Where the body would be going at the end of the step without the forces still to be found.
    btVector3 force = body.getGravity() * body.getMass(), torque(0, 0, 0);
    for (const Tyre& t : tyres) {
        const btVector3 f = t.support + (t.forwardFree ? btVector3(0, 0, 0) : t.forward * t.forwardForce) +
                            t.side * t.sidewaysForce;
        force += f;
        torque += t.at.cross(f);
    }
    btVector3 v = body.getLinearVelocity() + force * body.getLinearFactor() * (body.getInvMass() * dt);
    btVector3 w =
        body.getAngularVelocity() + body.getInvInertiaTensorWorld() * torque * body.getAngularFactor() * dt;
    if (!std::isfinite(v.length2()) || !std::isfinite(w.length2())) return;
    auto push = [&](const Row& r, float delta) {
        v += r.linear * (delta * dt);
        w += r.angular * (delta * dt);
    };
    // The sideways guesses are already in v and w; the free forward ones are added now.
    thread_local std::vector<Row> rows;
    rows.resize(2 * tyres.size());
    for (size_t i = 0; i < tyres.size(); ++i) {
        Tyre& t = tyres[i];
        rows[2 * i] = MakeRow(body, t.at, t.forward);
        rows[2 * i + 1] = MakeRow(body, t.at, t.side);
        if (!t.forwardFree) continue;
        t.forwardForce = std::clamp(t.forwardForce, t.forwardLow, t.forwardHigh);
        push(rows[2 * i], t.forwardForce);
    }

    float grip = 0.0f;
    for (const Tyre& t : tyres) grip = std::max({grip, t.forwardGrip, t.sidewaysGrip});
    const float settled = kSettled * grip;
    for (int sweep = 0; sweep < kSweeps; ++sweep) {
        float change = 0.0f;
        for (size_t i = 0; i < tyres.size(); ++i) {
            Tyre& t = tyres[i];
            if (t.forwardGrip <= 0.0f || t.sidewaysGrip <= 0.0f) continue;  // no grip: nothing to find
            const Row& ahead = rows[2 * i];
            const Row& side = rows[2 * i + 1];
            float fwd = t.forwardForce;
            if (t.forwardFree) {
                const float slide = t.forward.dot(v + w.cross(t.at) - t.ground);
                fwd = std::clamp(fwd - slide * ahead.mass / dt, t.forwardLow, t.forwardHigh);
                push(ahead, fwd - t.forwardForce);
            }
            const float slide = t.side.dot(v + w.cross(t.at) - t.ground);
            float lat =
                std::clamp(t.sidewaysForce - slide * side.mass / dt, -t.sidewaysLimit, t.sidewaysLimit);
            // Within the grip ellipse: a free pair shrinks together, a fixed forward force keeps its
            // share and leaves the rest to the side.
            const float a = fwd / t.forwardGrip, b = lat / t.sidewaysGrip;
            const float e = a * a + b * b;
            if (e > 1.0f) {
                if (t.forwardFree) {
                    const float s = 1.0f / std::sqrt(e);
                    const float shrunk = fwd * s;
                    push(ahead, shrunk - fwd);
                    fwd = shrunk;
                    lat *= s;
                } else {
                    const float room = std::sqrt(std::max(0.0f, 1.0f - a * a));
                    lat = std::clamp(lat, -room * t.sidewaysGrip, room * t.sidewaysGrip);
                }
            }
            push(side, lat - t.sidewaysForce);
            change = std::max({change, std::fabs(fwd - t.forwardForce), std::fabs(lat - t.sidewaysForce)});
            t.forwardForce = fwd;
            t.sidewaysForce = lat;
        }
        if (change <= settled) break;
    }
}

}  // namespace eng
