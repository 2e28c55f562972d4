#pragma once
#include "engine/math/Vector3.h"

namespace eng {

// A half-line from origin along a unit direction: screen picks, sensor rays.
struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::forward();

    constexpr Ray() = default;
    Ray(Vector3 o, Vector3 d) : origin(o), direction(d.normalized()) {}
    constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace eng
