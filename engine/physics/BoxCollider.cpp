/*
 * Keeps a box's centre and size, reports each change through MarkShapeDirty, and copies both into
 * a ShapeDesc when asked.
 */
#include "engine/physics/BoxCollider.h"

namespace eng {

void BoxCollider::SetCenter(const Vector3& center) {
    center_ = center;
    MarkShapeDirty();
}

void BoxCollider::SetSize(const Vector3& size) {
    size_ = size;
    MarkShapeDirty();
}

ShapeDesc BoxCollider::Describe() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Box;
    d.center = center_;
    d.size = size_;
    return d;
}

}  // namespace eng
