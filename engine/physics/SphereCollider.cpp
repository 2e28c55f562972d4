/*
 * Stores a sphere's centre and radius, marks the shape dirty when either is set, and hands both
 * over unscaled through Describe.
 */
#include "engine/physics/SphereCollider.h"

namespace eng {

void SphereCollider::SetCenter(const Vector3& center) {
    center_ = center;
    MarkShapeDirty();
}

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    MarkShapeDirty();
}

ShapeDesc SphereCollider::Describe() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Sphere;
    d.center = center_;
    d.radius = radius_;
    return d;
}

}  // namespace eng
