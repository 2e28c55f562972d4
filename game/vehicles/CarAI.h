#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace game {

class CarDrive;

// The car drive's own driver, used in the derby arenas: it follows a route's points, chases a
// target to ram it, or follows it at a distance. It writes the drive's four inputs (and marks the
// drive externally controlled); it writes nothing while the drive cannot be controlled. Steering
// aims at the point; the speed falls for the bend ahead and for the braking still to do; a truck
// stuck against something backs off and tries again.
class CarAI : public eng::Behaviour {
public:
    enum class NavigationMode { FollowWaypoints = 0, ChaseTarget = 1, FollowTarget = 2 };
    // Writes its inputs before the drives read them.
    static constexpr int executionOrder = -10;

    NavigationMode navigationMode = NavigationMode::FollowWaypoints;
    // The route, in driving order and looping; the children of waypointContainer when empty.
    std::vector<eng::Ref<eng::Transform>> waypoints;
    eng::Ref<eng::Transform> waypointContainer;
    // Chased or followed; when empty, the nearest other truck (checked now and then).
    eng::Ref<eng::Transform> target;

    int currentWaypoint = 0;
    float waypointReachDistance = 9.0f;  // m
    float speedFraction = 0.9f;          // of the drive's top speed, at most
    float cornerSpeed = 40.0f;           // km/h at a right-angle bend
    float brakingDecel = 6.0f;           // m/s^2 it plans to brake at
    float followDistance = 14.0f;        // m behind the target in FollowTarget
    float fullSteerAngle = 25.0f;        // degrees off the aim that give full lock
    float stuckTime = 1.5f;              // s pushing without moving before backing off
    float reverseTime = 1.5f;            // s backing off

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    // Where it is heading this step (the waypoint or the target's position).
    eng::Vector3 aimPoint() const { return aim_; }
    bool isReversing() const { return reverseLeft_ > 0.0f; }

private:
    eng::Transform* Waypoint(int i) const;
    eng::Transform* FindTarget();
    bool Navigate(float& desiredSpeed);

    eng::Ref<CarDrive> drive_;
    eng::Ref<eng::Transform> foundTarget_;
    float targetSearchIn_ = 0.0f;
    float stuckFor_ = 0.0f;
    float reverseLeft_ = 0.0f;
    eng::Vector3 aim_;
};

}  // namespace game
