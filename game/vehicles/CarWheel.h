#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/WheelCollider.h"

namespace game {

// One wheel of a car drive: the physics wheel, the visible wheel model that follows it, and what
// the drive does with it.
struct CarWheel {
    eng::Ref<eng::WheelCollider> collider;
    eng::Ref<eng::Transform> model;  // placed on the physics wheel's pose every frame
    bool steered = false;
    bool powered = true;
    bool handbraked = false;
};

}  // namespace game
