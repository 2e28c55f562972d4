#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"

namespace eng {

class Scene;
class Collider;
class Rigidbody;
class HingeJoint;
class PhysicsSystem;

// The Bullet world of one scene and the bookkeeping that ties it to the scene's components.
// Components register themselves while enabled and active; the world builds, moves and removes
// their Bullet objects, steps once per fixed step and dispatches contact and trigger events.
class PhysicsWorld {
public:
    PhysicsWorld(Scene& scene, PhysicsSystem& system);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Scene& scene() const;

    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    void Add(HingeJoint& joint);
    void Remove(HingeJoint& joint);
    // Something moved in the hierarchy: which body owns which collider is worked out again.
    void MarkTopologyDirty();
    void MarkShapeDirty(Collider& collider);
    void MarkJointDirty(HingeJoint& joint, bool rebuild);
    void SetGravity(const Vector3& gravity);

    // One physics step of dt seconds, then its events.
    void Step(float dt);
    // Brings added, removed and reshaped colliders into the Bullet world (queries call this).
    void SyncStructure();

    // Queries; layerMask selects the layers seen, triggers whether trigger colliders count.
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t layerMask,
                 bool triggers, RaycastHit* hit);
    bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                    uint32_t layerMask, bool triggers, RaycastHit* hit);
    void OverlapSphere(const Vector3& center, float radius, uint32_t layerMask, bool triggers,
                       std::vector<Collider*>& out);

    // Moves components whose objects now belong to another scene over to that scene's world.
    void MigrateMisplaced(PhysicsSystem& system);
    // Lets every component go (the scene is unloading); components of other scenes are migrated.
    void ReleaseAll(PhysicsSystem& system);

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
