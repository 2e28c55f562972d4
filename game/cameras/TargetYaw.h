#pragma once
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace game {

// The heading of a transform in degrees (0..360): its nose laid flat. A nose pointing nearly
// straight up or down has no heading worth following (a truck standing on its tail in a jump),
// so the caller's last value is kept then.
inline float TargetYaw(const eng::Transform& t, float keep) {
    const eng::Vector3 f = t.forward();
    if (f.x * f.x + f.z * f.z < 0.01f) return keep;
    return eng::Mathf::Repeat(std::atan2(f.x, f.z) * eng::Mathf::Rad2Deg, 360.0f);
}

}  // namespace game
