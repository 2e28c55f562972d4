#pragma once
// Private to engine/physics.
#include <string>

#include "engine/math/Vector3.h"

namespace eng {

struct ColliderBinding;

// Builds the Bullet shape of a collider from its description and the object's scale. A shape that
// cannot be built (zero size, NaN, no valid triangles) leaves the binding without a shape and
// reports why in `problem`.
class ShapeBuilder {
public:
    // movable: the collider belongs to a moving body (meshes then use their convex hull).
    static bool Build(ColliderBinding& binding, const Vector3& lossyScale, bool movable,
                      std::string& problem);
    // Diagonal inertia of the built shape for the given mass, about its centre in its own axes.
    static Vector3 LocalInertia(const ColliderBinding& binding, float mass);
};

}  // namespace eng
