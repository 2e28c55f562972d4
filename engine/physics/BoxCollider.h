#pragma once
#include "engine/physics/Collider.h"

namespace eng {

// A box of the given size around center, in the object's local frame (scaled with the object).
class BoxCollider final : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& center);
    Vector3 size() const { return size_; }
    void SetSize(const Vector3& size);
    ShapeDesc Describe() const override;

private:
    Vector3 center_;
    Vector3 size_ = Vector3::one();
};

}  // namespace eng
