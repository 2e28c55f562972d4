#pragma once
#include "engine/math/Vector3.h"

namespace game {

// A place on the route and the way the route runs there (unit length).
struct RoutePoint {
    eng::Vector3 position;
    eng::Vector3 direction{0, 0, 1};
};

}  // namespace game
