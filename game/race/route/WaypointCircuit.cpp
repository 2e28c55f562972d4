#include "game/race/route/WaypointCircuit.h"

namespace game {

void WaypointCircuit::Awake() { Refresh(); }

void WaypointCircuit::Refresh() {}

float WaypointCircuit::Length() const { return length_; }

RoutePoint WaypointCircuit::GetRoutePoint(float) const { return {}; }

}  // namespace game
