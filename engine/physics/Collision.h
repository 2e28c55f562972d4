#pragma once
#include <span>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace eng {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

// One point of a contact between two colliders, seen from the receiver.
struct ContactPoint {
    Vector3 point;
    Vector3 normal;               // unit; points from the other body towards the receiver
    float separation = 0.0f;      // negative while the shapes overlap
    Ref<Collider> thisCollider;   // the receiver's collider
    Ref<Collider> otherCollider;  // the collider it touches
};

// A contact between two colliders, delivered to both sides after the physics step that found it.
// Plain data: it may be copied and kept.
class Collision {
public:
    Ref<Collider> collider;      // the other collider
    Ref<Rigidbody> rigidbody;    // the other body, if it has one
    Ref<GameObject> gameObject;  // the other body's object, else the other collider's
    Vector3 relativeVelocity;    // other minus receiver at the contact, before the step resolved it
    Vector3 impulse;             // total impulse the step applied to the receiver at this contact

    std::span<const ContactPoint> contacts() const { return contacts_; }
    int contactCount() const { return static_cast<int>(contacts_.size()); }
    // The contact point at index (the first when out of range); a zero point when there is none.
    ContactPoint GetContact(int index) const;
    Transform* transform() const;

private:
    friend class PhysicsWorld;
    friend class ContactTracker;
    std::vector<ContactPoint> contacts_;
};

}  // namespace eng
