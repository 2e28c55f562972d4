#pragma once
#include "engine/core/Component.h"

namespace game {

// A stretch of track where the opponents must slow down: a trigger volume carrying this. While an
// opponent is inside, its top speed is the zone's target speed.
class Brakezone : public eng::Component {
public:
    float targetSpeed = 50.0f;  // in the vehicles' speed unit
};

}  // namespace game
