/*
 * Static front for physics queries and global settings, holding no settings of its own. Queries go
 * to the active world of the current PhysicsSystem, and with no active world they report no hit or
 * an empty result. The trigger option is turned into a plain bool by SeesTriggers before the world
 * sees it. Layer rules, gravity and the trigger default are read from and written to
 * PhysicsSystem.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {
namespace {

// UseGlobal is looked up on each query, so a change through SetQueriesHitTriggers affects the next
// one.
bool SeesTriggers(QueryTriggerInteraction q) {
    if (q == QueryTriggerInteraction::UseGlobal) return PhysicsSystem::current().queriesHitTriggers();
    return q == QueryTriggerInteraction::Collide;
}

PhysicsWorld* QueryWorld() {
    return PhysicsSystem::current().activeWorld();
}

}  // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    PhysicsWorld* w = QueryWorld();
    // The null check must come first; the null last argument means the caller wants no hit
    // details.
    return w && w->Raycast(origin, direction, maxDistance, layerMask, SeesTriggers(triggers), nullptr);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* w = QueryWorld();
    return w && w->Raycast(origin, direction, maxDistance, layerMask, SeesTriggers(triggers), &hit);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, uint32_t layerMask,
                       QueryTriggerInteraction triggers) {
    // The other overload needs somewhere to write its hit, which is dropped here.
    RaycastHit ignored;
    return Linecast(start, end, ignored, layerMask, triggers);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, uint32_t layerMask,
                       QueryTriggerInteraction triggers) {
    const Vector3 d = end - start;
    const float length = d.magnitude();
    // Equal end points have no direction to cast along and would divide by zero. Written as a
    // negated test, it also turns away a NaN length.
    if (!(length > 0.0f)) return false;
    // The length is also the maximum distance, so nothing beyond end counts: from x 1 to x 4 the
    // ray runs 3 units along (1, 0, 0).
    return Raycast(start, d / length, hit, length, layerMask, triggers);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* w = QueryWorld();
    return w &&
           w->SphereCast(origin, radius, direction, maxDistance, layerMask, SeesTriggers(triggers), &hit);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius, uint32_t layerMask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    if (PhysicsWorld* w = QueryWorld())
        w->OverlapSphere(position, radius, layerMask, SeesTriggers(triggers), out);
    return out;
}

int Physics::OverlapSphereNonAlloc(const Vector3& position, float radius, std::span<Collider*> results,
                                   uint32_t layerMask, QueryTriggerInteraction triggers) {
    // The buffer is kept per thread and clear() leaves its capacity, so repeated calls stop
    // allocating here once it is large enough. It must be cleared first, or colliders from the
    // last call could remain.
    thread_local std::vector<Collider*> found;
    found.clear();
    if (PhysicsWorld* w = QueryWorld())
        w->OverlapSphere(position, radius, layerMask, SeesTriggers(triggers), found);
    // Extra hits are dropped: 5 found with room for 3 writes and returns 3. A return equal to the
    // span's size may therefore mean there were more.
    const size_t n = std::min(found.size(), results.size());
    std::copy_n(found.begin(), n, results.begin());
    return static_cast<int>(n);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    // The system stores which layers do collide, the opposite of ignore, so the flag is inverted
    // here and again in GetIgnoreLayerCollision.
    PhysicsSystem::current().SetLayersCollide(layer1, layer2, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    return !PhysicsSystem::current().LayersCollide(layer1, layer2);
}

uint32_t Physics::GetLayerCollisionMask(int layer) {
    return PhysicsSystem::current().LayerCollisionMask(layer);
}

Vector3 Physics::gravity() {
    return PhysicsSystem::current().gravity();
}
void Physics::SetGravity(const Vector3& gravity) {
    PhysicsSystem::current().SetGravity(gravity);
}
bool Physics::queriesHitTriggers() {
    return PhysicsSystem::current().queriesHitTriggers();
}
void Physics::SetQueriesHitTriggers(bool hit) {
    PhysicsSystem::current().SetQueriesHitTriggers(hit);
}

}  // namespace eng
