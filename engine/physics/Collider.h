#pragma once
#include <memory>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/ShapeDesc.h"

namespace eng {

class Rigidbody;
class PhysicsWorld;
struct ColliderBinding;

// Base of every collider. Enabled and active, it is in its scene's physics world: as part of the
// compound of the nearest Rigidbody above it (itself included), or as a static collider when there
// is none. A trigger never pushes anything; it only reports overlaps.
class Collider : public Behaviour {
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);

    // The material the collider uses (the asset until material() makes a private copy, then that
    // copy). Null means the default material.
    const std::shared_ptr<PhysicMaterial>& sharedMaterial() const { return material_; }
    void SetSharedMaterial(std::shared_ptr<PhysicMaterial> material);
    // The collider's own copy, "<name> (Instance)", made on first use; changing it affects only
    // this collider (and the colliders it is later shared with).
    std::shared_ptr<PhysicMaterial> material();
    // Uses the given material as this collider's own.
    void SetMaterial(std::shared_ptr<PhysicMaterial> material);

    // The body whose compound this collider is part of (or follows, for a trigger), if any.
    Rigidbody* attachedRigidbody() const;
    // True when a world point lies inside the collider's volume. Meshes and terrains have no inside.
    bool ContainsPoint(const Vector3& worldPoint) const;
    // The shape to build, in the collider's local frame; kind None when there is nothing valid.
    virtual ShapeDesc Describe() const = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;

protected:
    Collider() = default;
    Collider(const Collider& other);
    // Subclasses call this when a value that shapes the collider changes.
    void MarkShapeDirty();
    // Logs a bad shape value once per collider, with the reason.
    void WarnBadShape(std::string_view what) const;

private:
    friend class PhysicsWorld;
    friend class PhysicsSystem;

    bool isTrigger_ = false;
    bool ownsMaterial_ = false;
    std::shared_ptr<PhysicMaterial> material_;
    PhysicsWorld* world_ = nullptr;       // runtime: the world it is registered in
    ColliderBinding* binding_ = nullptr;  // runtime: owned by the world
};

}  // namespace eng
