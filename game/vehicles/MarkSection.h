#pragma once
#include <cstdint>

#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace game {

// One cross-section of a skid-mark trail: its centre on the ground and its two edges.
struct MarkSection {
    eng::Vector3 Pos;
    eng::Vector3 Normal;
    eng::Vector4 Tangent;
    eng::Vector3 Posl;  // left edge
    eng::Vector3 Posr;  // right edge
    uint8_t Intensity = 0;
    int LastIndex = -1;  // previous section of the same trail, -1 at a trail start
};

}  // namespace game
