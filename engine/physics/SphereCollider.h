#pragma once
#include "engine/physics/Collider.h"

namespace eng {

// A sphere around center; its radius grows with the largest axis of the object's scale.
class SphereCollider final : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& center);
    float radius() const { return radius_; }
    void SetRadius(float radius);
    ShapeDesc Describe() const override;

private:
    Vector3 center_;
    float radius_ = 0.5f;
};

}  // namespace eng
