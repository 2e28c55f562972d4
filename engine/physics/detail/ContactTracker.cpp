/*
 * Compares the touching collider pairs of one physics step with those of the step before and calls
 * the matching script hooks. Gather flattens Bullet's manifolds into raw points, sorts them by
 * pair key and folds each run of equal keys into one pair with a range of points. Dispatch then
 * merges the old and new pair lists, both sorted, and swaps them so the new list becomes the old
 * one. Each Dispatch therefore needs a fresh Gather before it; a second one in a row would compare
 * against the older list.
 */
#include "engine/physics/detail/ContactTracker.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/WorldImpl.h"

namespace eng {
namespace {

// Resting contacts hover around zero distance; points a hair apart still count as touching so a
// resting pair does not flicker between Exit and Enter. Triggers need a real overlap.
constexpr float kContactSlop = 0.005f;
constexpr float kTriggerSlop = 0.0f;

// Uses the velocities and centre of mass saved before the step, because the solver has already
// changed the live ones by the time contacts are read. A collider without a body counts as
// standing still.
Vector3 PointVelocity(const BodyBinding* b, const Vector3& p) {
    if (!b) return {};
    return b->preLinear + Vector3::Cross(b->preAngular, p - b->preCom);
}

// The phase is a plain index into these tables, so their order must stay that of the Phase enum:
// Enter, Stay, Exit.
uint32_t PhaseHook(bool trigger, int phase) {
    static constexpr uint32_t kTrigger[3] = {kHookTriggerEnter, kHookTriggerStay, kHookTriggerExit};
    static constexpr uint32_t kCollision[3] = {kHookCollisionEnter, kHookCollisionStay, kHookCollisionExit};
    return trigger ? kTrigger[phase] : kCollision[phase];
}

}  // namespace

// Drops the history without sending Exit events. Pairs that still touch at the next Gather are
// then reported as Enter again.
void ContactTracker::Clear() {
    raw_.clear();
    previous_.clear();
    current_.clear();
    points_.clear();
    previousPoints_.clear();
    forgotten_.clear();
}

// Rebuilds current_ and points_ from scratch and leaves previous_ alone, since Dispatch needs it
// for the comparison.
void ContactTracker::Gather(PhysicsWorld::Impl& w) {
    raw_.clear();
    btDispatcher* dispatcher = w.world.getDispatcher();
    const int manifolds = dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        if (count == 0) continue;
        const ObjectInfo* info0 = w.InfoOf(m->getBody0());
        const ObjectInfo* info1 = w.InfoOf(m->getBody1());
        if (!info0 || !info1) continue;
        const bool trigger =
            info0->kind == ObjectInfo::Kind::Trigger || info1->kind == ObjectInfo::Kind::Trigger;
        const float slop = trigger ? kTriggerSlop : kContactSlop;
        for (int j = 0; j < count; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            // Bullet keeps points that are close but not yet touching. A gap of 0.003 passes for a
            // collision (limit 0.005) but not for a trigger (limit 0).
            if (pt.getDistance() > slop) continue;
            ColliderBinding* c0 = w.ColliderOf(m->getBody0(), pt.m_index0);
            ColliderBinding* c1 = w.ColliderOf(m->getBody1(), pt.m_index1);
            if (!c0 || !c1 || c0 == c1 || !c0->collider || !c1->collider) continue;
            // Bullet may list the two bodies in either order, so the lower id becomes side a. Ids
            // 7 and 3 give the key (3, 7) whichever comes first, and the pair is recognised from
            // step to step.
            const bool swap = c1->id < c0->id;
            ColliderBinding* a = swap ? c1 : c0;
            ColliderBinding* b = swap ? c0 : c1;
            RawPoint r;
            r.key = {a->id, b->id, trigger};
            // Bullet's normal points from body 1 towards body 0, i.e. towards c0.
            const Vector3 towardsC0 = ToEng(pt.m_normalWorldOnB);
            // The normal must point towards side a. After a swap, side a is c1, so Bullet's
            // direction is turned round.
            r.normal = swap ? -towardsC0 : towardsC0;
            r.point = ToEng((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * btScalar(0.5));
            r.separation = pt.getDistance();
            r.impulse = pt.getAppliedImpulse();
            r.colA = a->collider;
            r.colB = b->collider;
            if (a->owner) r.bodyA = a->owner->body;
            if (b->owner) r.bodyB = b->owner->body;
            r.velA = PointVelocity(a->owner, r.point);
            r.velB = PointVelocity(b->owner, r.point);
            raw_.push_back(std::move(r));
        }
    }
    // Compound bodies can mix several collider pairs in one manifold, so sorting brings the points
    // of a pair together. A stable sort keeps points with equal keys in the order they were read.
    std::stable_sort(raw_.begin(), raw_.end(),
                     [](const RawPoint& x, const RawPoint& y) { return x.key < y.key; });

    current_.clear();
    points_.clear();
    for (size_t i = 0; i < raw_.size();) {
        Pair pair;
        pair.key = raw_[i].key;
        pair.colA = raw_[i].colA;
        pair.colB = raw_[i].colB;
        pair.bodyA = raw_[i].bodyA;
        pair.bodyB = raw_[i].bodyB;
        // Points are stored in one shared list; a pair holds just its start and count there, which
        // stay valid while that list is kept beside its pairs.
        pair.first = static_cast<uint32_t>(points_.size());
        Vector3 velA, velB;
        size_t j = i;
        for (; j < raw_.size() && raw_[j].key == pair.key; ++j) {
            const RawPoint& r = raw_[j];
            points_.push_back({r.point, r.normal, r.separation});
            velA += r.velA;
            velB += r.velB;
            pair.impulse += r.normal * r.impulse;
        }
        pair.count = static_cast<uint32_t>(j - i);
        // The count is at least 1, because the point at i matches its own key. Velocity is
        // averaged over the points, while the impulse above is summed.
        const float inv = 1.0f / static_cast<float>(pair.count);
        pair.relativeVelocity = (velB - velA) * inv;
        current_.push_back(std::move(pair));
        i = j;
    }
}

void ContactTracker::Dispatch() {
    // Removing these pairs from the old list is what suppresses their Exit. The ids are sorted for
    // the binary search, and erase_if keeps the remaining pairs in key order for the merge below.
    // Ids added by a callback during this Dispatch wait for the next one.
    if (!forgotten_.empty()) {
        std::sort(forgotten_.begin(), forgotten_.end());
        auto gone = [&](uint64_t id) { return std::binary_search(forgotten_.begin(), forgotten_.end(), id); };
        std::erase_if(previous_, [&](const Pair& p) { return gone(p.key.a) || gone(p.key.b); });
        forgotten_.clear();
    }
    // Both lists are sorted by key: one merge walk yields the events in pair order.
    size_t i = 0, j = 0;
    // With old pairs P, Q and new pairs Q, R in key order, the walk sends Exit for P, Stay for Q
    // and Enter for R.
    while (i < previous_.size() || j < current_.size()) {
        if (j < current_.size() && (i == previous_.size() || current_[j].key < previous_[i].key)) {
            DispatchPair(current_[j++], points_, Phase::Enter);
        } else if (i < previous_.size() && (j == current_.size() || previous_[i].key < current_[j].key)) {
            DispatchPair(previous_[i++], previousPoints_, Phase::Exit);
        } else {
            DispatchPair(current_[j++], points_, Phase::Stay);
            ++i;
        }
    }
    // Pairs and points must be swapped together, since the pairs index into their own point list.
    previous_.swap(current_);
    previousPoints_.swap(points_);
}

void ContactTracker::DispatchPair(const Pair& pair, const std::vector<Point>& points, Phase phase) {
    if (!pair.colA || !pair.colB) return;
    DispatchSide(pair, points, phase, true);
    // Side a's callbacks may have destroyed a collider, so the pair is checked again before side b
    // hears of it.
    if (!pair.colA || !pair.colB) return;
    DispatchSide(pair, points, phase, false);
}

// Appends to the shared list without clearing it, so the caller can gather from two objects. The
// cast relies on components with a hook bit set being Behaviours.
void ContactTracker::CollectReceivers(GameObject& go, uint32_t bit) {
    for (Component* c : go.components())
        if ((c->hookMask() & bit) && !c->isDestroyed()) receivers_.emplace_back(static_cast<Behaviour*>(c));
}

// Tells one side about the other. The receivers are copied out first, so callbacks that add or
// remove components do not disturb the loop.
void ContactTracker::DispatchSide(const Pair& pair, const std::vector<Point>& points, Phase phase,
                                  bool sideA) {
    const Ref<Collider>& self = sideA ? pair.colA : pair.colB;
    const Ref<Collider>& other = sideA ? pair.colB : pair.colA;
    const Ref<Rigidbody>& selfBody = sideA ? pair.bodyA : pair.bodyB;
    const Ref<Rigidbody>& otherBody = sideA ? pair.bodyB : pair.bodyA;
    const uint32_t bit = PhaseHook(pair.key.trigger, static_cast<int>(phase));

    receivers_.clear();
    GameObject& selfObject = self->gameObject();
    CollectReceivers(selfObject, bit);
    // A collider on a child object also reports to the object holding its body. If both are the
    // same object it is skipped here, or its behaviours would be called twice.
    if (Rigidbody* body = selfBody.get(); body && &body->gameObject() != &selfObject)
        CollectReceivers(body->gameObject(), bit);
    if (receivers_.empty()) return;

    if (!pair.key.trigger) {
        scratch_.collider = other;
        scratch_.rigidbody = otherBody;
        Rigidbody* ob = otherBody.get();
        scratch_.gameObject = ob ? &ob->gameObject() : &other->gameObject();
        // Stored as b minus a, which is other minus self for side a. If a rests and b falls at 3,
        // side a sees -3 and side b sees +3 along y.
        scratch_.relativeVelocity = sideA ? pair.relativeVelocity : -pair.relativeVelocity;
        scratch_.impulse = sideA ? pair.impulse : -pair.impulse;
        scratch_.contacts_.clear();
        if (phase != Phase::Exit) {
            for (uint32_t k = 0; k < pair.count; ++k) {
                const Point& p = points[pair.first + k];
                scratch_.contacts_.push_back(
                    {p.point, sideA ? p.normal : -p.normal, p.separation, self, other});
            }
        }
    }

    // A callback may destroy or disable anything, so each receiver and both colliders are
    // checked again before every call.
    for (const Ref<Behaviour>& ref : receivers_) {
        Behaviour* b = ref.get();
        if (!b || !b->isActiveAndEnabled()) continue;
        Collider* otherCollider = other.get();
        // With either collider gone the event has no subject, so the remaining receivers are
        // dropped too; a missing or disabled receiver above is merely skipped.
        if (!otherCollider || !self) return;
        if (pair.key.trigger) {
            switch (phase) {
                case Phase::Enter:
                    b->OnTriggerEnter(*otherCollider);
                    break;
                case Phase::Stay:
                    b->OnTriggerStay(*otherCollider);
                    break;
                case Phase::Exit:
                    b->OnTriggerExit(*otherCollider);
                    break;
            }
        } else {
            switch (phase) {
                case Phase::Enter:
                    b->OnCollisionEnter(scratch_);
                    break;
                case Phase::Stay:
                    b->OnCollisionStay(scratch_);
                    break;
                case Phase::Exit:
                    b->OnCollisionExit(scratch_);
                    break;
            }
        }
    }
}

}  // namespace eng
