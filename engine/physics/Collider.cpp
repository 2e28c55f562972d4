/*
 * Ties a collider to a physics world and answers questions about its body, material and volume.
 * OnEnable adds it to the world that PhysicsSystem finds for it, and OnDisable or the destructor
 * removes it. Shape changes are reported through MarkShapeDirty, trigger and parent changes
 * through MarkTopologyDirty. While world_ is null there is nobody to tell, so setters only store
 * the value.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

// world_ and binding_ stay null, so a copy starts unregistered and has to be added through its own
// OnEnable.
Collider::Collider(const Collider& other)
    : Behaviour(other),
      isTrigger_(other.isTrigger_),
      ownsMaterial_(other.ownsMaterial_),
      material_(other.material_) {
    // A private material stays private to each copy.
    if (ownsMaterial_ && material_) material_ = std::make_shared<PhysicMaterial>(*material_);
}

Collider::~Collider() {
    if (world_) world_->Remove(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    if (world_) world_->MarkTopologyDirty();
}

void Collider::SetSharedMaterial(std::shared_ptr<PhysicMaterial> material) {
    material_ = std::move(material);
    ownsMaterial_ = false;
}

std::shared_ptr<PhysicMaterial> Collider::material() {
    // Only the first call copies; later calls return the same instance until a setter replaces it.
    // With no material set, the copy is made from a default one.
    if (!ownsMaterial_) {
        material_ = material_ ? material_->MakeInstance() : PhysicMaterial().MakeInstance();
        ownsMaterial_ = true;
    }
    return material_;
}

void Collider::SetMaterial(std::shared_ptr<PhysicMaterial> material) {
    material_ = std::move(material);
    // Null does not count as owned, so the next material() call makes a default instance instead
    // of returning null.
    ownsMaterial_ = material_ != nullptr;
}

Rigidbody* Collider::attachedRigidbody() const {
    Rigidbody* nearest = nullptr;
    for (Transform* t = &transform(); t; t = t->parent())
        for (Component* c : t->gameObject().components())
            if (auto* rb = dynamic_cast<Rigidbody*>(c); rb && !rb->isDestroyed()) {
                // Only a body in the world owns colliders; an inactive collider reports the nearest.
                if (rb->world_ || !world_) return rb;
                if (!nearest) nearest = rb;
            }
    // A registered collider that found no body in the world is static, so bodies it skipped on the
    // way up are not reported.
    return world_ ? nullptr : nearest;
}

bool Collider::ContainsPoint(const Vector3& worldPoint) const {
    const ShapeDesc d = Describe();
    const Transform& t = transform();
    const Vector3 s = t.lossyScale();
    const Vector3 scale{std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
    const Quaternion r = t.rotation();
    // Only position and rotation are undone, so local is still in world units and the shape is
    // scaled instead. The centre takes the signed scale: centre x 1 with scale x -2 lies at -2,
    // while the extents use absolute values.
    const Vector3 local = Quaternion::Inverse(r) * (worldPoint - t.position()) - Vector3::Scale(d.center, s);
    switch (d.kind) {
        case ShapeDesc::Kind::Box: {
            const Vector3 half = Vector3::Scale(d.size, scale) * 0.5f;
            return std::fabs(local.x) <= std::fabs(half.x) && std::fabs(local.y) <= std::fabs(half.y) &&
                   std::fabs(local.z) <= std::fabs(half.z);
        }
        case ShapeDesc::Kind::Sphere: {
            // The largest axis scale keeps the sphere round: radius 0.5 under scale (1, 3, 2)
            // becomes 1.5.
            const float radius = std::fabs(d.radius) * std::max({scale.x, scale.y, scale.z});
            return local.sqrMagnitude() <= radius * radius;
        }
        case ShapeDesc::Kind::Capsule: {
            const int axis = std::clamp(d.direction, 0, 2);
            const float radius = std::fabs(d.radius) * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            // Half the length of the inner segment, without the caps. Radius 0.5 and height 2 at
            // scale 1 give 0.5; a point 0.9 up the axis is then 0.4 from the segment end, so
            // inside. A height below the diameter gives 0, which leaves a sphere.
            const float half = std::max(0.0f, std::fabs(d.height) * scale[axis] * 0.5f - radius);
            Vector3 onAxis;
            onAxis[axis] = std::clamp(local[axis], -half, half);
            return (local - onAxis).sqrMagnitude() <= radius * radius;
        }
        default:
            return false;
    }
}

void Collider::OnEnable() {
    if (PhysicsWorld* w = PhysicsSystem::current().WorldOf(*this)) w->Add(*this);
}

void Collider::OnDisable() {
    if (world_) world_->Remove(*this);
}

void Collider::OnTransformParentChanged() {
    if (world_) world_->MarkTopologyDirty();
}

void Collider::MarkShapeDirty() {
    if (world_) world_->MarkShapeDirty(*this);
}

void Collider::WarnBadShape(std::string_view what) const {
    // The key holds both instance and reason, so a second kind of bad value on the same collider
    // is still logged.
    Log::WarningOnce("physics.shape:" + std::to_string(GetInstanceID()) + ":" + std::string(what),
                     "Collider on '" + gameObject().name() + "': " + std::string(what));
}

}  // namespace eng
