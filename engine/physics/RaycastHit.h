#pragma once
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace eng {

class Collider;
class Rigidbody;
class Transform;

// The first thing a cast met.
struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;  // the collider's body, if it has one

    // The collider's transform (null when there was no hit).
    Transform* transform() const;
};

}  // namespace eng
