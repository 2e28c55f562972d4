/*
 * Finds the nearest hit of a segment by solving each collider shape in its own frame. Both Cast
 * routines set up a Search, which refers to the caller's Hit; one feeds it objects straight from
 * the broadphase, the other from a list gathered beforehand. Search splits compounds into
 * children, picks the solver for each shape and writes nearer hits into that Hit. Its fraction is
 * thus the shared limit that shrinks as shapes are tried, which is why it has to be reset to 1
 * before the search starts.
 */
#include "engine/physics/detail/ExactRay.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace eng {
namespace {

// Compared with direction components as well as squared lengths. As a squared length it stands for
// 1e-6 units.
constexpr btScalar kParallel = btScalar(1e-12);

// The ray in a shape's own frame: from o along d (the whole segment), up to fraction tMax.
struct LocalRay {
    btVector3 o, d;
    btScalar tMax;
};

// Slabs: the last face the ray enters is the one it hits.
bool RayBox(const btVector3& half, const LocalRay& r, btScalar& t, btVector3& n) {
    // For a half extent of 1, a ray from x = -3 with d.x = 4 enters at (-1 + 3) / 4 = 0.5 and
    // leaves at 1. The latest entry and the earliest exit over the three axes bound the part
    // inside the box.
    btScalar enter = -BT_LARGE_FLOAT, exit = BT_LARGE_FLOAT;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(r.d[i]) < kParallel) {
            // A ray parallel to a slab never crosses its faces: it either misses the box outright
            // or this axis sets no limit.
            if (std::fabs(r.o[i]) > half[i]) return false;
            continue;
        }
        btScalar t0 = (-half[i] - r.o[i]) / r.d[i], t1 = (half[i] - r.o[i]) / r.d[i];
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) {
            enter = t0;
            axis = i;
        }
        if (t1 < exit) exit = t1;
        if (enter > exit) return false;
    }
    // Starting inside (or the box behind us) is no hit.
    if (axis < 0 || enter < 0 || enter > r.tMax) return false;
    t = enter;
    n.setZero();
    // The face that was entered looks against the ray's motion along that axis.
    n[axis] = r.d[axis] > 0 ? btScalar(-1) : btScalar(1);
    return true;
}

// First entry into a sphere of radius rad about c, from outside it.
bool RaySphere(const btVector3& c, btScalar rad, const LocalRay& r, btScalar& t, btVector3& n) {
    const btVector3 o = r.o - c;
    // Coefficients of a*t*t + 2*b*t + q = 0, where q below zero means the start is inside. From x
    // = -3 along d.x = 6 to a unit sphere: a = 36, b = -18, q = 8, so disc = 36 and the hit is (18
    // - 6) / 36 = 1/3, at x = -1.
    const btScalar a = r.d.dot(r.d), b = o.dot(r.d), q = o.dot(o) - rad * rad;
    if (q < 0 || a < kParallel) return false;
    const btScalar disc = b * b - a * q;
    if (disc < 0) return false;
    const btScalar hit = (-b - std::sqrt(disc)) / a;
    if (hit < 0 || hit > r.tMax) return false;
    t = hit;
    n = (o + r.d * hit).normalized();
    return true;
}

// A capsule is a cylinder and two end spheres: the first entry into any of them.
bool RayCapsule(const btCapsuleShape& s, const LocalRay& r, btScalar& t, btVector3& n) {
    const int up = s.getUpAxis();
    const btScalar rad = s.getRadius(), h = s.getHalfHeight();
    btVector3 axis(0, 0, 0);
    axis[up] = 1;
    // The point of the inner segment nearest the start; closer to it than the radius means inside
    // the capsule.
    const btScalar along = btClamped(r.o[up], -h, h);
    if ((r.o - axis * along).length2() < rad * rad) return false;  // starts inside
    bool found = false;
    // Removing the part along the axis turns the cylinder into a circle in two dimensions, solved
    // as in RaySphere. A ray along the axis leaves a near zero and can only meet the end spheres.
    const btVector3 o = r.o - axis * r.o[up], d = r.d - axis * r.d[up];
    const btScalar a = d.dot(d);
    if (a > kParallel) {
        const btScalar b = o.dot(d), q = o.dot(o) - rad * rad, disc = b * b - a * q;
        if (disc >= 0) {
            const btScalar hit = (-b - std::sqrt(disc)) / a;
            // The cylinder is endless in this equation, so a side hit counts only between the two
            // sphere centres.
            if (hit >= 0 && hit <= r.tMax && std::fabs(r.o[up] + r.d[up] * hit) <= h) {
                t = hit;
                n = (o + d * hit).normalized();
                found = true;
            }
        }
    }
    for (const btScalar end : {-h, h}) {
        btScalar te;
        btVector3 ne;
        // te and ne are written only on success, so the call has to come before the comparison.
        if (RaySphere(axis * end, rad, r, te, ne) && (!found || te < t)) {
            t = te;
            n = ne;
            found = true;
        }
    }
    return found;
}

// Clips the ray by every face plane (pushed out by the margin the hull collides with).
bool RayHull(const std::vector<btVector4>& planes, btScalar margin, const LocalRay& r, btScalar& t,
             btVector3& n) {
    btScalar enter = -BT_LARGE_FLOAT, exit = BT_LARGE_FLOAT;
    int face = -1;
    for (int i = 0; i < static_cast<int>(planes.size()); ++i) {
        const btVector4& p = planes[static_cast<size_t>(i)];
        const btVector3 normal(p.x(), p.y(), p.z());
        // Positive while the start lies outside the pushed-out plane. A start 3 units off a plane
        // with a margin of 0.005 gives 2.995; with denom = -4 the plane is crossed at 0.74875.
        const btScalar dist = normal.dot(r.o) + p.w() - margin, denom = normal.dot(r.d);
        if (std::fabs(denom) < kParallel) {
            if (dist > 0) return false;
            continue;
        }
        const btScalar at = -dist / denom;
        // A negative denom means the ray goes in through this plane, a positive one that it comes
        // out. The hull is hit where the last plane is entered, provided none has been left
        // before.
        if (denom < 0 && at > enter) {
            enter = at;
            face = i;
        } else if (denom > 0 && at < exit) {
            exit = at;
        }
        if (enter > exit) return false;
    }
    // Starting inside (or the hull behind us) is no hit.
    if (face < 0 || enter < 0 || enter > r.tMax) return false;
    t = enter;
    const btVector4& p = planes[static_cast<size_t>(face)];
    n = btVector3(p.x(), p.y(), p.z());
    return true;
}

// Triangles (meshes, scaled meshes, terrain) go through Bullet's per-triangle test, which is exact.
struct TriangleResult : btCollisionWorld::RayResultCallback {
    // Returning the fraction narrows Bullet's search to nearer triangles. The stored object
    // doubles as the sign that something was hit.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        normal = normalInWorldSpace ? r.m_hitNormalLocal : basis * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
    btMatrix3x3 basis;
    btVector3 normal{0, 1, 0};
};

// Holds the segment and the best hit so far. The filter's Keeps is asked here per collider; Wants
// belongs to whoever supplies the objects.
struct Search {
    const ExactRay::Filter& filter;
    btVector3 from, to;
    ExactRay::Hit& best;
    bool found = false;

    void Object(const btCollisionObject& o) {
        const btCollisionShape* shape = o.getCollisionShape();
        if (shape->isCompound()) {
            const auto& compound = *static_cast<const btCompoundShape*>(shape);
            for (int i = 0; i < compound.getNumChildShapes(); ++i) {
                if (!filter.Keeps(o, i)) continue;
                Shape(o, i, *compound.getChildShape(i),
                      o.getWorldTransform() * compound.getChildTransform(i));
            }
        } else if (filter.Keeps(o, -1)) {
            Shape(o, -1, *shape, o.getWorldTransform());
        }
    }

    void Shape(const btCollisionObject& o, int child, const btCollisionShape& s, const btTransform& x) {
        // Solvers reject anything beyond the best fraction so far, so later shapes can only
        // replace the hit with one as near or nearer.
        const btScalar tMax = best.fraction;
        if (tMax <= 0) return;
        btScalar t = 0;
        btVector3 n(0, 1, 0);
        bool hit = false;
        bool local = true;
        // Multiplying the vector on the left of the basis applies the inverse rotation. Rotation
        // and translation keep proportions, so a fraction found in this frame also holds in the
        // world.
        const LocalRay r{x.invXform(from), (to - from) * x.getBasis(), tMax};
        switch (s.getShapeType()) {
            case BOX_SHAPE_PROXYTYPE:
                hit = RayBox(static_cast<const btBoxShape&>(s).getHalfExtentsWithMargin(), r, t, n);
                break;
            case SPHERE_SHAPE_PROXYTYPE:
                hit =
                    RaySphere(btVector3(0, 0, 0), static_cast<const btSphereShape&>(s).getRadius(), r, t, n);
                break;
            case CAPSULE_SHAPE_PROXYTYPE:
                hit = RayCapsule(static_cast<const btCapsuleShape&>(s), r, t, n);
                break;
            case COMPOUND_SHAPE_PROXYTYPE: {
                const auto& compound = static_cast<const btCompoundShape&>(s);
                // Nested children keep the outer child index, because the filter and the Hit
                // number only the body's direct children.
                for (int i = 0; i < compound.getNumChildShapes(); ++i)
                    Shape(o, child, *compound.getChildShape(i), x * compound.getChildTransform(i));
                return;
            }
            default: {
                const auto* binding = static_cast<const ColliderBinding*>(s.getUserPointer());
                // A hull whose planes could not be built has an empty list and falls through to
                // Bullet's own test.
                if (s.getShapeType() == CONVEX_HULL_SHAPE_PROXYTYPE && binding &&
                    !binding->hullPlanes.empty()) {
                    hit = RayHull(binding->hullPlanes, s.getMargin(), r, t, n);
                    break;
                }
                TriangleResult cb;
                cb.m_closestHitFraction = tMax;
                cb.basis = x.getBasis();
                // Bullet takes the ray ends as transforms, of which just the origins matter here.
                // This path works in world space, so its normal must not be rotated again below.
                btTransform a = btTransform::getIdentity(), b = btTransform::getIdentity();
                a.setOrigin(from);
                b.setOrigin(to);
                btCollisionWorld::rayTestSingle(a, b, const_cast<btCollisionObject*>(&o), &s, x, cb);
                hit = cb.m_collisionObject != nullptr;
                t = cb.m_closestHitFraction;
                n = cb.normal;
                local = false;
            }
        }
        // A NaN fraction would pass the comparison with tMax, hence the separate finite check.
        if (!hit || t > tMax || !std::isfinite(t)) return;
        btVector3 normal = local ? x.getBasis() * n : n;
        if (normal.fuzzyZero()) return;
        normal.normalize();
        if (normal.dot(to - from) > 0) normal = -normal;  // always facing the ray
        best.object = &o;
        best.child = child;
        best.fraction = t;
        best.point = from.lerp(to, t);
        best.normal = normal;
        found = true;
    }
};

// Prepares the fields Bullet's tree walk reads. For a delta of (0, 0, -10) the unit direction is
// (0, 0, -1), the z inverse is -1 with its sign flag set, and the largest distance is 10. Zero
// components take a huge inverse instead of a division by zero.
struct Broadphase : btBroadphaseRayCallback {
    explicit Broadphase(Search& search) : search(search) {
        const btVector3 delta = search.to - search.from;
        const btVector3 dir = delta.normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = dir.dot(delta);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        if (search.best.fraction <= 0) return false;
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o && search.filter.Wants(*proxy)) search.Object(*o);
        return true;
    }
    Search& search;
};

// Only collects proxies and tests no shapes, so one broadphase query can serve several rays.
struct Gatherer : btBroadphaseAabbCallback {
    Gatherer(const ExactRay::Filter& filter, std::vector<const btBroadphaseProxy*>& out)
        : filter(filter), out(out) {}
    bool process(const btBroadphaseProxy* proxy) override {
        if (proxy->m_clientObject && filter.Wants(*proxy)) out.push_back(proxy);
        return true;
    }
    const ExactRay::Filter& filter;
    std::vector<const btBroadphaseProxy*>& out;
};

// Whether the segment from..to meets the box lo..hi (slabs, parallel axes by their range).
bool SegmentMeetsBox(const btVector3& from, const btVector3& to, const btVector3& lo, const btVector3& hi) {
    // Starting from 0 and 1 clips to the segment itself, so one that begins inside the box still
    // meets it, unlike in RayBox. That matters because bounds are larger than the shapes within.
    btScalar enter = 0, exit = 1;
    for (int i = 0; i < 3; ++i) {
        const btScalar d = to[i] - from[i];
        if (std::fabs(d) < kParallel) {
            if (from[i] < lo[i] || from[i] > hi[i]) return false;
            continue;
        }
        btScalar t0 = (lo[i] - from[i]) / d, t1 = (hi[i] - from[i]) / d;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        exit = std::min(exit, t1);
        if (enter > exit) return false;
    }
    return true;
}

}  // namespace

// Keeps plain pointers to the broadphase's proxies, so the list must be gathered again once
// objects have been added or removed. Clearing keeps the vector's capacity for the next use.
void ExactRay::Near::Gather(btCollisionWorld& world, const btVector3& lo, const btVector3& hi,
                            const Filter& filter) {
    proxies_.clear();
    Gatherer g(filter, proxies_);
    world.getBroadphase()->aabbTest(lo, hi, g);
}

// Wants was settled in Gather and is not asked again; this filter decides only through Keeps.
bool ExactRay::Near::Cast(const btVector3& from, const btVector3& to, const Filter& filter, Hit& hit) const {
    hit = {};
    if ((to - from).length2() < kParallel) return false;
    Search search{filter, from, to, hit};
    for (const btBroadphaseProxy* p : proxies_) {
        if (hit.fraction <= 0) break;
        // Skips the exact solvers for objects whose bounds this ray misses, as the gathered box is
        // wider than a single ray.
        if (!SegmentMeetsBox(from, to, p->m_aabbMin, p->m_aabbMax)) continue;
        search.Object(*static_cast<const btCollisionObject*>(p->m_clientObject));
    }
    return search.found;
}

bool ExactRay::Cast(btCollisionWorld& world, const btVector3& from, const btVector3& to, const Filter& filter,
                    Hit& hit) {
    hit = {};
    // A segment shorter than 1e-6 has no usable direction, and the broadphase callback is about to
    // normalise it.
    if ((to - from).length2() < kParallel) return false;
    Search search{filter, from, to, hit};
    Broadphase cb(search);
    world.getBroadphase()->rayTest(from, to, cb);
    return search.found;
}

}  // namespace eng
