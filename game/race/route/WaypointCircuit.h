#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/race/route/RoutePoint.h"

namespace game {

// The racing line of a track: a closed polyline through its waypoints, measured along the road.
class WaypointCircuit : public eng::Behaviour {
public:
    // Empty: this object's descendants, in hierarchy order.
    std::vector<eng::Ref<eng::GameObject>> waypoints;

    void Awake() override;  // collects and measures
    // Re-reads the waypoints' positions (after they moved, or for a list set by hand).
    void Refresh();
    // Length of the closed loop; 0 with fewer than 2 points.
    float Length() const;
    // The point `distance` along the loop from the first waypoint, wrapping both ways. Straight
    // between waypoints, so it passes exactly through each one.
    RoutePoint GetRoutePoint(float distance) const;

private:
    std::vector<eng::Vector3> points_;
    std::vector<float> cumulative_;  // distance of each point from the first
    float length_ = 0.0f;
};

}  // namespace game
