#pragma once
// Private to engine/physics.
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

class Behaviour;
class Collider;
class Rigidbody;
class GameObject;

// Turns the manifolds of a step into per-collider-pair Enter/Stay/Exit events. Pairs are keyed by
// the two colliders' instance ids (lower first) and dispatched in that order, so events never
// depend on memory addresses. A collider that leaves the world ends its pairs silently.
class ContactTracker {
public:
    // Reads the touching points of the step just taken.
    void Gather(PhysicsWorld::Impl& world);
    // Sends the events of the last Gather to the behaviours of both sides.
    void Dispatch();
    // The collider left the world: its pairs end without an Exit.
    void Forget(uint64_t colliderId) { forgotten_.push_back(colliderId); }
    void Clear();

private:
    struct Key {
        uint64_t a = 0, b = 0;
        bool trigger = false;
        bool operator<(const Key& o) const {
            if (a != o.a) return a < o.a;
            if (b != o.b) return b < o.b;
            return trigger < o.trigger;
        }
        bool operator==(const Key& o) const { return a == o.a && b == o.b && trigger == o.trigger; }
    };
    struct RawPoint {
        Key key;
        Vector3 point, normal;  // normal as seen by side a
        float separation = 0.0f;
        float impulse = 0.0f;  // applied along normal, on side a
        Ref<Collider> colA, colB;
        Ref<Rigidbody> bodyA, bodyB;
        Vector3 velA, velB;  // point velocities before the step
    };
    struct Pair {
        Key key;
        Ref<Collider> colA, colB;
        Ref<Rigidbody> bodyA, bodyB;
        uint32_t first = 0, count = 0;  // into points_
        Vector3 relativeVelocity;       // b minus a
        Vector3 impulse;                // on a
    };
    struct Point {
        Vector3 point, normal;
        float separation;
    };
    enum class Phase { Enter, Stay, Exit };

    void DispatchPair(const Pair& pair, const std::vector<Point>& points, Phase phase);
    void DispatchSide(const Pair& pair, const std::vector<Point>& points, Phase phase, bool sideA);
    void CollectReceivers(GameObject& go, uint32_t bit);

    std::vector<RawPoint> raw_;
    std::vector<Pair> previous_, current_;
    std::vector<Point> previousPoints_, points_;
    std::vector<uint64_t> forgotten_;
    std::vector<Ref<Behaviour>> receivers_;
    Collision scratch_;
};

}  // namespace eng
