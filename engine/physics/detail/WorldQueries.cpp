/*
 * Answers ray, sphere-sweep and sphere-overlap questions against the Bullet world and reports the
 * engine's colliders. Each query checks its input, bundles the layer mask and trigger choice into
 * a Rules object and hands Bullet or ExactRay a callback that consults it twice: coarsely per
 * broadphase object, then exactly per collider once a child is known. The ray and the sweep give
 * the nearest accepted hit, and the overlap gives a list sorted by id. Rules and callbacks live on
 * the stack and refer to one another, so they are valid for a single query.
 */
#include "engine/physics/detail/WorldQueries.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/ExactRay.h"
#include "engine/physics/detail/WorldImpl.h"

namespace eng {
namespace {

// Rays longer than this are cut to it; nothing in a level is farther away.
constexpr float kMaxQueryDistance = 100000.0f;

// The per-collider rules every query shares. Layers are read from the objects as they are now,
// so a layer change is seen by queries at once (the simulation picks it up at the next step).
struct Rules {
    const PhysicsWorld::Impl& world;
    uint32_t mask;
    bool triggers;
    // Layer 3 gives bit 8. The shift needs a layer from 0 to 31.
    static uint32_t LayerBit(const ColliderBinding& c) { return 1u << c.collider->gameObject().layer(); }
    bool objectMayPass(const btBroadphaseProxy* proxy) const {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        auto* info = static_cast<const ObjectInfo*>(o->getUserPointer());
        // Objects without a user pointer are not ours to report.
        if (!info) return false;
        if (info->kind != ObjectInfo::Kind::Body)
            return info->collider && (LayerBit(*info->collider) & mask) &&
                   (triggers || o->hasContactResponse());
        // One matching child lets the whole body through, since the child that will be hit is not
        // known yet; collider() checks the actual one later.
        for (const ColliderBinding* c : info->body->children)
            if (LayerBit(*c) & mask) return true;
        return false;
    }
    // The exact check after a hit. It returns null for a collider on the wrong layer or an
    // unwanted trigger, and callers treat null as no hit.
    ColliderBinding* collider(const btCollisionObject* o, int child) const {
        ColliderBinding* c = world.ColliderOf(o, child);
        if (!c || !c->collider || !(LayerBit(*c) & mask)) return nullptr;
        if (!triggers && c->collider->isTrigger()) return nullptr;
        return c;
    }
};

void Fill(RaycastHit* hit, ColliderBinding* c, const Vector3& point, const Vector3& normal, float distance) {
    // Callers that just want a yes or no pass null.
    if (!hit) return;
    hit->point = point;
    hit->normal = normal;
    hit->distance = distance;
    hit->collider = c->collider;
    // For a trigger, owner is the body it follows, so a hit on it reports that body.
    hit->rigidbody = c->owner ? c->owner->body : nullptr;
}

// Exact on every shape; a collider the ray starts in is passed through.
struct RayFilter final : ExactRay::Filter {
    RayFilter(const Rules& rules, const Vector3& origin) : rules(rules), origin(origin) {}
    bool Wants(const btBroadphaseProxy& proxy) const override { return rules.objectMayPass(&proxy); }
    bool Keeps(const btCollisionObject& o, int child) const override {
        const ColliderBinding* c = rules.collider(&o, child);
        // The containment test runs here, on reported hits, and not in Wants, where the collider
        // is still unknown.
        return c && !c->collider->ContainsPoint(origin);
    }
    const Rules& rules;
    Vector3 origin;
};

struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    SweepCallback(const Rules& rules, const Vector3& origin) : rules(rules), origin(origin) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return rules.objectMayPass(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        // For a compound, Bullet passes the child index in m_triangleIndex; a plain convex shape
        // brings no shape info, which gives -1.
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderBinding* c = rules.collider(r.m_hitCollisionObject, child);
        // Returning the unchanged fraction leaves the search range as it was, so a refused
        // collider does not hide one behind it.
        if (!c || r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        // What the sphere already touches where it starts is not a hit.
        if (r.m_hitFraction <= 0.0f || c->collider->ContainsPoint(origin)) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        hit = c;
        // Despite its name, Bullet gives this point in world space. The normal may be in the
        // object's space and is then rotated below.
        point = r.m_hitPointLocal;
        normal = normalInWorldSpace
                     ? r.m_hitNormalLocal
                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
    const Rules& rules;
    Vector3 origin;
    ColliderBinding* hit = nullptr;
    btVector3 point, normal;
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const Rules& rules, std::vector<ColliderBinding*>& found) : rules(rules), found(found) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return rules.objectMayPass(proxy); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet also reports pairs that are near but still apart, with a positive distance; those
        // do not overlap.
        if (cp.getDistance() > 0.0f) return 0;
        // One side is the query sphere (no user pointer); the other is what it touches.
        const bool firstIsQuery = !w0->getCollisionObject()->getUserPointer();
        const btCollisionObjectWrapper* other = firstIsQuery ? w1 : w0;
        const int index = firstIsQuery ? index1 : index0;
        ColliderBinding* c = rules.collider(other->getCollisionObject(), index);
        // One collider can yield several contact points, so it is added just the first time.
        if (c && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return 0;
    }
    const Rules& rules;
    std::vector<ColliderBinding*>& found;
};

}  // namespace

bool WorldQueries::Raycast(PhysicsWorld::Impl& w, const Vector3& origin, const Vector3& direction,
                           float maxDistance, uint32_t layerMask, bool triggers, RaycastHit* hit) {
    const Vector3 dir = direction.normalized();
    // NaN needs its own test because NaN <= 0 is false. An infinite distance passes and is cut to
    // kMaxQueryDistance below.
    if (!Finite(origin) || dir == Vector3::zero() || std::isnan(maxDistance) || maxDistance <= 0.0f)
        return false;
    const float length = std::min(maxDistance, kMaxQueryDistance);
    const Rules rules{w, layerMask, triggers};
    const RayFilter filter(rules, origin);
    ExactRay::Hit found;
    if (!ExactRay::Cast(w.world, ToBt(origin), ToBt(origin + dir * length), filter, found)) return false;
    // The direction has unit length, so the fraction scales directly: 0.25 of a 40 m ray is 10 m.
    const float distance = found.fraction * length;
    Fill(hit, w.ColliderOf(found.object, found.child), origin + dir * distance, ToEng(found.normal),
         distance);
    return true;
}

bool WorldQueries::SphereCast(PhysicsWorld::Impl& w, const Vector3& origin, float radius,
                              const Vector3& direction, float maxDistance, uint32_t layerMask, bool triggers,
                              RaycastHit* hit) {
    const Vector3 dir = direction.normalized();
    // Writing the radius test as !(radius > 0) rejects NaN along with zero and negative values.
    if (!Finite(origin) || dir == Vector3::zero() || std::isnan(maxDistance) || maxDistance <= 0.0f ||
        !(radius > 0.0f) || !std::isfinite(radius))
        return false;
    const float length = std::min(maxDistance, kMaxQueryDistance);
    const Rules rules{w, layerMask, triggers};
    SweepCallback cb(rules, origin);
    btSphereShape sphere(radius);
    btTransform from, to;
    from.setIdentity();
    to.setIdentity();
    from.setOrigin(ToBt(origin));
    to.setOrigin(ToBt(origin + dir * length));
    w.world.convexSweepTest(&sphere, from, to, cb);
    if (!cb.hit) return false;
    // The distance is how far the sphere's centre travels, not how far away the contact point is:
    // a radius of 0.5 moving straight at a wall 10 m ahead gives about 9.5.
    Fill(hit, cb.hit, ToEng(cb.point), ToEng(cb.normal).normalized(), cb.m_closestHitFraction * length);
    return true;
}

void WorldQueries::OverlapSphere(PhysicsWorld::Impl& w, const Vector3& center, float radius,
                                 uint32_t layerMask, bool triggers, std::vector<Collider*>& out) {
    // Emptied before the input check, so a rejected query does not leave old results behind.
    out.clear();
    if (!Finite(center) || !(radius >= 0.0f) || !std::isfinite(radius)) return;
    const Rules rules{w, layerMask, triggers};
    // Kept per thread so that its storage is reused between calls; it must be cleared because it
    // still holds the previous query's pointers.
    thread_local std::vector<ColliderBinding*> found;
    found.clear();
    // A radius of zero is accepted and raised to 0.0001, which makes the query a test of almost a
    // single point.
    btSphereShape sphere(std::max(radius, 1e-4f));
    // The probe is never added to the world and gets no user pointer, which is how OverlapCallback
    // tells it from the object it touches.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    btTransform at;
    at.setIdentity();
    at.setOrigin(ToBt(center));
    probe.setWorldTransform(at);
    OverlapCallback cb(rules, found);
    w.world.contactTest(&probe, cb);
    // In creation order, whatever order the broadphase found them in.
    std::sort(found.begin(), found.end(),
              [](const ColliderBinding* a, const ColliderBinding* b) { return a->id < b->id; });
    for (ColliderBinding* c : found) out.push_back(c->collider);
}

}  // namespace eng
