/*
 * Drives a CarDrive by turning a place in the arena into pedal and steering values each physics
 * step. Navigate picks the point and a speed in m/s for the current mode. FixedUpdate steers for
 * that point, lowers the speed when it lies off to the side, and turns the gap to the current
 * speed into throttle or brake. A timed back-off overrides these once the truck has pushed too
 * long without moving. The aim, waypoint index, found target and timers carry over between steps.
 */
#include "game/vehicles/CarAI.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "game/vehicles/CarDrive.h"

namespace game {

using eng::Vector3;

namespace {
constexpr float kKmh = 3.6f;
constexpr float kTargetSearchEvery = 1.0f;  // s
constexpr float kStuckSpeed = 1.0f;         // m/s
constexpr float kHoldSpeed = 0.5f;          // m/s: wanting less than this, it waits
// Ahead of a chased target by its speed times this, to meet it rather than trail it.
constexpr float kChaseLead = 0.4f;

float Flat(const Vector3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }
}  // namespace

void CarAI::Awake() { drive_ = GetComponent<CarDrive>(); }

void CarAI::Start() {
    if (waypoints.empty())
        if (const eng::Transform* holder = waypointContainer.get())
            for (eng::Transform* child : holder->children()) waypoints.emplace_back(child);
    if (CarDrive* drive = drive_.get()) drive->externallyControlled = true;
}

eng::Transform* CarAI::Waypoint(int i) const {
    const int n = static_cast<int>(waypoints.size());
    // Wraps in both directions: with 5 points, 5 gives 0 and -1 gives 4. An empty route gives null
    // instead of dividing by zero.
    return n ? waypoints[static_cast<size_t>(((i % n) + n) % n)].get() : nullptr;
}

eng::Transform* CarAI::FindTarget() {
    if (eng::Transform* t = target.get()) return t;
    targetSearchIn_ -= eng::Time::deltaTime();
    // A found target is kept until the one-second timer runs out, even if another comes nearer.
    // With none found, each call searches again.
    if (foundTarget_ && targetSearchIn_ > 0.0f) return foundTarget_.get();
    targetSearchIn_ = kTargetSearchEvery;
    foundTarget_.Reset();
    const Vector3 here = transform().position();
    float best = 0.0f;
    for (const char* tag : {"Player", "Opponent"})
        for (eng::GameObject* go : eng::GameObject::FindGameObjectsWithTag(tag)) {
            if (go == &gameObject() || !go->GetComponent<CarDrive>()) continue;
            const float d = (go->transform().position() - here).sqrMagnitude();
            if (!foundTarget_ || d < best) {
                best = d;
                foundTarget_ = &go->transform();
            }
        }
    return foundTarget_.get();
}

bool CarAI::Navigate(float& desiredSpeed) {
    const CarDrive& drive = *drive_;
    const Vector3 here = transform().position();
    const float top = drive.maxSpeed / kKmh * speedFraction;
    switch (navigationMode) {
        case NavigationMode::FollowWaypoints: {
            if (waypoints.empty()) return false;
            const int n = static_cast<int>(waypoints.size());
            // Skips missing points and those within reach, measured without height. The limit of n
            // tries ends the loop when every point is within reach, leaving the index where it
            // began.
            for (int tries = 0; tries < n; ++tries) {
                const eng::Transform* wp = Waypoint(currentWaypoint);
                if (wp && Flat(wp->position() - here) > waypointReachDistance) break;
                currentWaypoint = (currentWaypoint + 1) % n;
            }
            const eng::Transform* wp = Waypoint(currentWaypoint);
            const eng::Transform* next = Waypoint(currentWaypoint + 1);
            if (!wp) return false;
            aim_ = wp->position();
            // Slower for a sharper bend at the point, and early enough to brake down to it.
            float bend = 0.0f;
            if (next && next != wp) bend = Vector3::Angle(aim_ - here, next->position() - aim_);
            const float t = std::clamp(bend / 90.0f, 0.0f, 1.0f);
            const float corner = std::min(top, top + (cornerSpeed / kKmh - top) * t);
            const float distance = Flat(aim_ - here);
            // The speed from which braking at brakingDecel still reaches the corner speed at the
            // point. A right-angle bend 30 m ahead at 40 km/h (11.1 m/s) allows sqrt(11.1^2 + 2 *
            // 6 * 30), about 22 m/s.
            desiredSpeed = std::min(top, std::sqrt(corner * corner + 2.0f * brakingDecel * distance));
            return true;
        }
        case NavigationMode::ChaseTarget: {
            const eng::Transform* t = FindTarget();
            if (!t) return false;
            Vector3 velocity;
            if (const auto* body = t->gameObject().GetComponent<eng::Rigidbody>()) velocity = body->velocity();
            const float distance = Flat(t->position() - here);
            // The lead shrinks inside 12 m, so close up it aims at the target itself: at 6 m it
            // looks 0.2 s ahead.
            aim_ = t->position() + velocity * std::min(kChaseLead, distance / 30.0f);
            desiredSpeed = top;
            return true;
        }
        case NavigationMode::FollowTarget: {
            const eng::Transform* t = FindTarget();
            if (!t) return false;
            float theirs = 0.0f;
            if (const auto* body = t->gameObject().GetComponent<eng::Rigidbody>()) theirs = body->velocity().magnitude();
            aim_ = t->position();
            const float gap = Flat(aim_ - here) - followDistance;
            // Matches the target's speed, corrected by the gap: 10 m too far back adds 6 m/s. Too
            // close behind a standing target this gives 0, and FixedUpdate then holds the truck.
            desiredSpeed = std::clamp(theirs + gap * 0.6f, 0.0f, top);
            return true;
        }
    }
    return false;
}

void CarAI::FixedUpdate() {
    CarDrive* drive = drive_.get();
    if (!drive) return;
    // Keeps the drive's ReadControls from overwriting these inputs with the player's.
    drive->externallyControlled = true;
    if (!drive->canBeControlled) return;
    const float dt = eng::Time::deltaTime();

    float desired = 0.0f;
    const bool going = Navigate(desired);
    const Vector3 local = transform().InverseTransformPoint(aim_);
    const float angle = std::atan2(local.x, local.z) * eng::Mathf::Rad2Deg;
    // The angle is positive to the right, and the wheel is at full lock from fullSteerAngle on: 10
    // degrees off with the default 25 gives 0.4.
    float steerOut = going ? std::clamp(angle / fullSteerAngle, -1.0f, 1.0f) : 0.0f;
    const float v = drive->forwardSpeed();
    // Far off the aim it slows as for a bend that sharp, so it turns in instead of circling.
    const float top = drive->maxSpeed / kKmh * speedFraction;
    const float offAim = std::clamp(std::fabs(angle) / 90.0f, 0.0f, 1.0f);
    // At 90 degrees or more off the aim, the cap is 60% of cornerSpeed, 24 km/h by default.
    desired = std::min(desired, top + (cornerSpeed / kKmh * 0.6f - top) * offAim);

    float throttleOut = 0.0f, brakeOut = 0.0f, handbrakeOut = 0.0f;
    const float error = desired - v;
    if (!going || desired < kHoldSpeed) {
        // Waiting: the handbrake holds it (a brake pressed at a standstill would back it up).
        if (std::fabs(v) > kStuckSpeed) brakeOut = 0.5f;
        else handbrakeOut = 1.0f;
    } else if (error >= 0.0f) {
        // Keeps 0.3 throttle at the wanted speed and reaches full throttle 1.75 m/s below it.
        throttleOut = std::clamp(0.3f + error * 0.4f, 0.0f, 1.0f);
    } else if (v > kStuckSpeed) {
        brakeOut = std::clamp(-error * 0.5f, 0.0f, 1.0f);  // never from a standstill: that backs up
    }

    // Pushing without moving: back off for a while with the wheels the other way.
    if (reverseLeft_ > 0.0f) {
        // The drive selects reverse only on a fresh brake press near standstill with the throttle
        // released. The pushing step before this had the brake at 0, so this press counts as
        // fresh.
        reverseLeft_ -= dt;
        throttleOut = 0.0f;
        brakeOut = 1.0f;
        steerOut = -steerOut;
    } else if (throttleOut > 0.5f && std::fabs(v) < kStuckSpeed) {
        // Only unbroken pushing adds up: one step with speed or with less throttle clears the
        // count.
        stuckFor_ += dt;
        if (stuckFor_ >= stuckTime) {
            stuckFor_ = 0.0f;
            reverseLeft_ = reverseTime;
        }
    } else {
        stuckFor_ = 0.0f;
    }

    drive->throttle = throttleOut;
    drive->brake = brakeOut;
    drive->steer = steerOut;
    drive->handbrake = handbrakeOut;
}

}  // namespace game
