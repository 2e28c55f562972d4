#pragma once
// Private to engine/physics.
#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"

namespace eng {

class Collider;

// Ray, sphere-sweep and overlap queries on a world's Bullet objects with our layer, trigger and
// origin-inside rules applied per collider (compound children included).
class WorldQueries {
public:
    static bool Raycast(PhysicsWorld::Impl& w, const Vector3& origin, const Vector3& direction,
                        float maxDistance, uint32_t layerMask, bool triggers, RaycastHit* hit);
    static bool SphereCast(PhysicsWorld::Impl& w, const Vector3& origin, float radius,
                           const Vector3& direction, float maxDistance, uint32_t layerMask, bool triggers,
                           RaycastHit* hit);
    static void OverlapSphere(PhysicsWorld::Impl& w, const Vector3& center, float radius, uint32_t layerMask,
                              bool triggers, std::vector<Collider*>& out);
};

}  // namespace eng
