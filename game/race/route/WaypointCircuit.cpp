/*
 * Turns a list of waypoints into a loop that can be asked for a place and direction at a given
 * distance. Refresh caches positions and running distances, and GetRoutePoint reads only that
 * cache, so a moved waypoint goes unnoticed until Refresh runs again.
 */
#include "game/race/route/WaypointCircuit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace game {

namespace {

void CollectDescendants(const eng::Transform& t, std::vector<eng::Vector3>& out) {
    for (eng::Transform* child : t.children()) {
        out.push_back(child->position());
        CollectDescendants(*child, out);
    }
}

}  // namespace

void WaypointCircuit::Awake() {
    Refresh();
}

void WaypointCircuit::Refresh() {
    points_.clear();
    if (waypoints.empty()) {
        CollectDescendants(transform(), points_);
    } else {
        for (const auto& w : waypoints)
            if (eng::GameObject* go = w.get()) points_.push_back(go->transform().position());
    }
    // One entry more than the points, so the closing segment has an end too: a square with sides
    // of 10 gives 0, 10, 20, 30, 40.
    cumulative_.assign(points_.size() + 1, 0.0f);
    float total = 0.0f;
    for (size_t i = 0; i < points_.size(); ++i) {
        cumulative_[i] = total;
        total += eng::Vector3::Distance(points_[i], points_[(i + 1) % points_.size()]);
    }
    cumulative_[points_.size()] = total;
    length_ = points_.size() < 2 ? 0.0f : total;
}

float WaypointCircuit::Length() const {
    return length_;
}

RoutePoint WaypointCircuit::GetRoutePoint(float distance) const {
    RoutePoint p;
    if (points_.empty()) return p;
    if (length_ <= 0.0f || !std::isfinite(distance)) {
        p.position = points_[0];
        return p;
    }
    float d = std::fmod(distance, length_);
    if (d < 0.0f) d += length_;
    if (d >= length_) d = 0.0f;  // -tiny + length rounds up to length
    // Last point whose distance is <= d; segments of zero length are stepped over.
    const size_t n = points_.size();
    // The closing entry is left out of the search, which keeps i below n. On that square, d = 25
    // finds 30 at index 3, so i = 2 and t = 0.5.
    auto it = std::upper_bound(cumulative_.begin(), cumulative_.begin() + static_cast<long>(n), d);
    size_t i = static_cast<size_t>(it - cumulative_.begin()) - 1;
    const eng::Vector3 a = points_[i];
    const eng::Vector3 b = points_[(i + 1) % n];
    const float segment = cumulative_[i + 1] - cumulative_[i];
    const float t = segment > 0.0f ? (d - cumulative_[i]) / segment : 0.0f;
    p.position = eng::Vector3::LerpUnclamped(a, b, t);
    if (segment > 0.0f) p.direction = (b - a) / segment;
    return p;
}

}  // namespace game
