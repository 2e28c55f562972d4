/*
 * Holds a capsule's dimensions, reports accepted changes through MarkShapeDirty, and copies the
 * values into a ShapeDesc when asked.
 */
#include "engine/physics/CapsuleCollider.h"

namespace eng {

void CapsuleCollider::SetCenter(const Vector3& center) {
    center_ = center;
    MarkShapeDirty();
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    MarkShapeDirty();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    MarkShapeDirty();
}

void CapsuleCollider::SetDirection(int axis) {
    // A rejected axis leaves the old direction in place and marks nothing dirty, so Describe only
    // hands out 0, 1 or 2.
    if (axis < 0 || axis > 2) {
        WarnBadShape("capsule direction must be 0, 1 or 2");
        return;
    }
    direction_ = axis;
    MarkShapeDirty();
}

ShapeDesc CapsuleCollider::Describe() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Capsule;
    d.center = center_;
    d.radius = radius_;
    d.height = height_;
    d.direction = direction_;
    return d;
}

}  // namespace eng
