#pragma once
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace eng {

class Collider;

// Where a wheel touches the ground and how its tyre slips there.
struct WheelHit {
    Vector3 point;        // contact point on the ground
    Vector3 normal;       // ground normal
    Vector3 forwardDir;   // tyre forward along the ground
    Vector3 sidewaysDir;  // tyre right along the ground
    float force = 0.0f;   // suspension force (N)
    // Slip ratio: negative while the tyre spins faster than the ground passes (driving), positive
    // while it turns slower (braking); -1..1.
    float forwardSlip = 0.0f;
    // Slip angle in radians, positive when the tyre slides towards its right.
    float sidewaysSlip = 0.0f;
    Ref<Collider> collider;  // what the wheel stands on
};

}  // namespace eng
