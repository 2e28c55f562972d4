// PhysicsWorld::Impl: which body owns which collider, shapes, compounds, mass and filters.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/detail/ShapeBuilder.h"
#include "engine/physics/detail/WorldImpl.h"

namespace eng {

// Recomputes who owns what after bodies, colliders or the hierarchy change. Bodies get their
// parent and depth first, then each collider is matched to its owner and re-placed only if
// something about it differs. Compounds are just marked dirty here; RebuildCompound does the work
// later.
void PhysicsWorld::Impl::SyncTopology() {
    topologyDirty = false;
    structureDirty = true;
    for (auto& b : bodies) {
        b->parentBody = nullptr;
        b->depth = 0;
        for (Transform* t = b->body->transform().parent(); t; t = t->parent()) {
            ++b->depth;
            if (b->parentBody) continue;
            // The nearest ancestor that Find knows becomes the parent. When Find returns null the
            // search goes on upwards, while depth still counts every ancestor transform, with or
            // without a body.
            if (auto* rb = t->gameObject().GetComponent<Rigidbody>()) b->parentBody = Find(*rb);
        }
    }
    // A body whose wheels change wakes up: it may no longer be held where it rests.
    std::vector<std::vector<ColliderBinding*>> oldWheels;
    // The old lists are matched to bodies by index in the last loop, so the order of bodies must
    // not change in between.
    oldWheels.reserve(bodies.size());
    for (auto& b : bodies) oldWheels.push_back(std::move(b->wheels));
    writeOrder.clear();
    for (auto& b : bodies) writeOrder.push_back(b.get());
    // Shallow bodies come first, so a parent precedes its descendants in writeOrder. The stable
    // sort keeps bodies of equal depth in their existing order.
    std::stable_sort(writeOrder.begin(), writeOrder.end(),
                     [](const BodyBinding* a, const BodyBinding* b) { return a->depth < b->depth; });

    for (auto& cp : colliders) {
        ColliderBinding& c = *cp;
        BodyBinding* owner = OwnerOf(*c.collider);
        if (c.wheel) {
            c.owner = owner;
            if (owner)
                owner->wheels.push_back(&c);
            else
                c.wheel->grounded_ = false;  // detached from its body: nothing holds it up
            continue;
        }
        const bool trigger = c.collider->isTrigger();
        const bool movable = owner && !owner->body->isKinematic();
        // An unchanged collider keeps its place, which spares its body a compound rebuild.
        // Movability counts because it changes how meshes and terrains are built, even when the
        // owner stays the same.
        if (c.placed && owner == c.owner && trigger == c.placedAsTrigger && !c.shapeDirty &&
            movable == c.builtMovable)
            continue;
        // Has to run before c.owner and c.shape change: Unplace takes the collider out of the old
        // owner's lists and the old shape out of that body's compound.
        Unplace(c);
        c.owner = owner;
        if (c.shapeDirty || movable != c.builtMovable) RebuildShape(c, movable);
        Place(c);
    }
    // Colliders are visited in the same order on each pass, so an unchanged set of wheels gives an
    // equal list and a sleeping body is left asleep.
    for (size_t i = 0; i < bodies.size(); ++i)
        if (bodies[i]->wheels != oldWheels[i]) bodies[i]->rb->activate(true);
}

// Describes the collider afresh and builds its shape for the given mobility. The collider must be
// unplaced first, as a compound or Bullet object may still point at the old shape.
void PhysicsWorld::Impl::RebuildShape(ColliderBinding& c, bool movable) {
    c.shapeDirty = false;
    c.builtMovable = movable;
    c.desc = c.collider->Describe();
    std::string problem;
    if (c.desc.kind == ShapeDesc::Kind::Terrain && movable) {
        c.collider->WarnBadShape("a terrain cannot move with a body; it is left out");
        // An empty description sends the terrain down the same path as a collider that has no
        // shape at all.
        c.desc = ShapeDesc{};
    }
    if (c.desc.kind == ShapeDesc::Kind::None) {
        ShapeBuilder::Build(c, Vector3::one(), false, problem);
        return;
    }
    if (c.desc.kind == ShapeDesc::Kind::Mesh && movable && c.desc.mesh)
        c.collider->WarnBadShape("a mesh on a moving body uses its convex hull");
    ShapeBuilder::Build(c, c.collider->transform().lossyScale(), movable, problem);
    if (!problem.empty()) c.collider->WarnBadShape(problem);
}

// Files a collider in one of three ways: without a shape it is only marked placed; a solid one
// with an owner joins that body's children; a trigger, or a solid one without an owner, gets a
// Bullet object of its own.
void PhysicsWorld::Impl::Place(ColliderBinding& c) {
    const int layer = c.collider->gameObject().layer();
    c.layer = layer;
    // One bit per layer, so the layer has to lie between 0 and 31: layer 3 gives 8.
    c.layerBit = 1u << layer;
    c.layerMask = system.LayerCollisionMask(layer);
    c.placed = true;
    c.placedAsTrigger = c.collider->isTrigger();
    // Replaced by the transform's version once the pose has been used, below for standalone
    // objects and in RebuildCompound for children.
    c.version = 0xFFFFFFFFu;
    if (!c.shape) return;
    if (!c.placedAsTrigger && c.owner) {
        auto& children = c.owner->children;
        // Children stay sorted by id, so the child order does not depend on the order of placing:
        // id 5 goes between 3 and 9.
        auto at = std::lower_bound(children.begin(), children.end(), c.id,
                                   [](const ColliderBinding* x, uint64_t id) { return x->id < id; });
        children.insert(at, &c);
        c.owner->compoundDirty = true;
        return;
    }
    btRigidBody::btRigidBodyConstructionInfo ci(0, nullptr, c.shape.get());
    c.object = std::make_unique<btRigidBody>(ci);
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (c.placedAsTrigger) {
        // Triggers stay awake so they see sleeping bodies come and go.
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_KINEMATIC_OBJECT;
        c.object->setActivationState(DISABLE_DEACTIVATION);
    } else if (c.moved) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        c.object->setActivationState(DISABLE_DEACTIVATION);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
    }
    c.object->setCollisionFlags(flags);
    c.info.kind = c.placedAsTrigger ? ObjectInfo::Kind::Trigger : ObjectInfo::Kind::Static;
    c.info.collider = &c;
    c.info.body = c.placedAsTrigger ? c.owner : nullptr;
    c.info.group = c.layerBit;
    c.info.mask = c.layerMask;
    c.object->setUserPointer(&c.info);
    if (c.placedAsTrigger && c.owner) c.owner->triggers.push_back(&c);
    // The pose goes in before the object is added, because Bullet computes the broadphase box from
    // it on insertion.
    PushStandalonePose(c);
    c.version = c.collider->transform().version();
    AddToWorld(c);
}

// Undoes Place, using the owner and shape the collider was placed with. Does nothing when it is
// not placed.
void PhysicsWorld::Impl::Unplace(ColliderBinding& c) {
    if (!c.placed) return;
    c.placed = false;
    if (c.object) {
        // Bullet's world keeps a raw pointer, so the object leaves it before being destroyed.
        RemoveFromWorld(c);
        c.object.reset();
        if (c.owner) std::erase(c.owner->triggers, &c);
    } else if (c.owner) {
        BodyBinding& b = *c.owner;
        auto it = std::find(b.children.begin(), b.children.end(), &c);
        if (it != b.children.end()) {
            // Out of the world until the compound is rebuilt, so no manifold keeps a stale child index.
            RemoveFromWorld(b);
            // Bullet fills the gap with the last child, so the siblings' childIndex values are
            // right again only after RebuildCompound.
            if (b.compound && c.shape) b.compound->removeChildShape(c.shape.get());
            b.children.erase(it);
            b.compoundDirty = true;
        }
    }
    c.childIndex = -1;
}

// Expresses the shape's pose in the body's frame, given the body's position p and inverse rotation
// qi. Scale is not divided out, so the result stays in world units: a body at (10,0,0) and a shape
// at (12,1,0), both unrotated, give (2,1,0).
void PhysicsWorld::Impl::ComputeBodyLocal(ColliderBinding& c, const Vector3& p, const Quaternion& qi) {
    const Transform& t = c.collider->transform();
    const Quaternion r = t.rotation();
    const Vector3 shapePosition = t.position() + r * c.shapeOffset;
    c.bodyLocalPosition = qi * (shapePosition - p);
    c.bodyLocalRotation = (qi * r).normalized();
}

// Rebuilds the body's shape from its children around a fresh centre of mass. The body is out of
// the world on return, since UpdateFilter re-adds only a body that is in it, so AddToWorld has to
// follow.
void PhysicsWorld::Impl::RebuildCompound(BodyBinding& b) {
    b.compoundDirty = false;
    RemoveFromWorld(b);
    const Transform& bt = b.body->transform();
    const Vector3 p = bt.position();
    const Quaternion qi = Quaternion::Inverse(bt.rotation());
    float volume = 0.0f;
    Vector3 centroid;
    for (ColliderBinding* c : b.children) {
        ComputeBodyLocal(*c, p, qi);
        c->version = c->collider->transform().version();
        volume += c->volume;
        centroid += c->bodyLocalPosition * c->volume;
    }
    Vector3 com = b.body->centerOfMass_;
    // The centre is the volume-weighted mean of the shape positions: volume 1 at x=0 and volume 3
    // at x=4 give 12/4 = 3, and the children then sit at -3 and 1. An explicit centre is kept;
    // zero total volume falls back to the body's origin.
    if (!b.body->explicitCenterOfMass_) com = volume > 0.0f ? centroid / volume : Vector3::zero();

    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.children.size()));
    for (size_t i = 0; i < b.children.size(); ++i) {
        ColliderBinding* c = b.children[i];
        btTransform t(ToBt(c->bodyLocalRotation), ToBt(c->bodyLocalPosition - com));
        compound->addChildShape(t, c->shape.get());
        c->childIndex = static_cast<int>(i);
    }
    // The body is pointed at its new shape before the old compound is destroyed by the move below.
    b.rb->setCollisionShape(b.children.empty() ? static_cast<btCollisionShape*>(b.empty.get())
                                               : compound.get());
    b.compound = std::move(compound);

    // The object keeps its pose; the Bullet body (which sits at the centre of mass) moves under it.
    const Vector3 shift = bt.rotation() * (com - b.com);
    // Linear velocity belongs to the centre of mass, so moving that point on a spinning body
    // changes it: spin (0,2,0) with a shift of (1,0,0) adds (0,0,-2). The shift needs the old
    // b.com, which is overwritten just after.
    const btVector3 w = b.rb->getAngularVelocity();
    b.rb->setLinearVelocity(b.rb->getLinearVelocity() + w.cross(ToBt(shift)));
    b.com = com;
    b.body->centerOfMass_ = com;
    PushBodyPose(b, false);
    UpdateFilter(b);
    b.massDirty = true;
    b.rb->activate(true);
    // Joints on either side of this body are rebuilt, because the point the Bullet body sits at
    // may have moved.
    for (auto& j : joints)
        if (j->body == &b || j->connected == &b) {
            j->rebuild = true;
            jointsDirty = true;
        }
}

// Sums the children's inertia about b.com along the body axes, so RebuildCompound must have
// refreshed their local poses. A body without children gets a small inertia proportional to its
// mass.
Vector3 PhysicsWorld::Impl::ComputeInertia(const BodyBinding& b) const {
    const float mass = b.body->mass_;
    if (b.children.empty()) return Vector3::one() * (0.1f * mass);
    float volume = 0.0f;
    for (const ColliderBinding* c : b.children) volume += c->volume;
    btMatrix3x3 sum(0, 0, 0, 0, 0, 0, 0, 0, 0);
    const float n = static_cast<float>(b.children.size());
    for (const ColliderBinding* c : b.children) {
        // Mass is shared by volume: 8 over volumes 1 and 3 gives 2 and 6. Without any volume the
        // shares are equal.
        const float m = volume > 0.0f ? mass * c->volume / volume : mass / n;
        const Vector3 local = ShapeBuilder::LocalInertia(*c, m);
        const btMatrix3x3 r(ToBt(c->bodyLocalRotation));
        const btMatrix3x3 d(local.x, 0, 0, 0, local.y, 0, 0, 0, local.z);
        const btMatrix3x3 rotated = r * d * r.transpose();
        const btVector3 o = ToBt(c->bodyLocalPosition - b.com);
        const btScalar o2 = o.length2();
        // Parallel-axis term for a child away from the centre. Masses 2 and 6 at x = -3 and 1 add
        // 2*9 + 6*1 = 24 about y and z, and nothing about x.
        const btMatrix3x3 offset(m * (o2 - o.x() * o.x()), -m * o.x() * o.y(), -m * o.x() * o.z(),  //
                                 -m * o.y() * o.x(), m * (o2 - o.y() * o.y()), -m * o.y() * o.z(),  //
                                 -m * o.z() * o.x(), -m * o.z() * o.y(), m * (o2 - o.z() * o.z()));
        sum = sum + rotated + offset;
    }
    // Bullet takes a diagonal inertia, so the products of inertia are dropped and the body axes
    // serve as principal axes.
    return {sum[0][0], sum[1][1], sum[2][2]};
}

// Pushes mass, constraints, drag and gravity to Bullet. A body whose type changed is left out of
// the world, so AddToWorld has to follow.
void PhysicsWorld::Impl::ApplyMassProperties(BodyBinding& b) {
    b.massDirty = false;
    Rigidbody& r = *b.body;
    btRigidBody& rb = *b.rb;
    const bool kinematic = r.isKinematic_;
    // Bullet files bodies by type when they are added, so a type change goes through a re-add.
    if (kinematic != b.kinematicInWorld) RemoveFromWorld(b);
    int flags = rb.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    Vector3 inertia;
    if (kinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        rb.setMassProps(0, btVector3(0, 0, 0));
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
        rb.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        if (b.kinematicInWorld) {
            // A plain setActivationState cannot leave DISABLE_DEACTIVATION, so the state is
            // forced.
            rb.forceActivationState(ACTIVE_TAG);
            rb.setDeactivationTime(0);
        }
        inertia = ComputeInertia(b);
        const RigidbodyConstraints k = r.constraints_;
        if (Has(k, RigidbodyConstraints::FreezeRotationX)) inertia.x = 0.0f;
        if (Has(k, RigidbodyConstraints::FreezeRotationY)) inertia.y = 0.0f;
        if (Has(k, RigidbodyConstraints::FreezeRotationZ)) inertia.z = 0.0f;
        // A zero inertia entry gives Bullet a zero inverse: no impulse can turn the body about that
        // body axis, which is exactly a local rotation freeze.
        rb.setMassProps(r.mass_, ToBt(inertia));
    }
    // Written after setMassProps, which sets the static flag itself when the mass is zero; a
    // kinematic body must not keep it.
    rb.setCollisionFlags(flags);
    b.localInertia = inertia;
    const RigidbodyConstraints k = r.constraints_;
    rb.setLinearFactor(btVector3(Has(k, RigidbodyConstraints::FreezePositionX) ? 0 : 1,
                                 Has(k, RigidbodyConstraints::FreezePositionY) ? 0 : 1,
                                 Has(k, RigidbodyConstraints::FreezePositionZ) ? 0 : 1));
    rb.setAngularFactor(1);
    // Our drag is v /= 1 + drag dt per step; Bullet's damping d scales by (1 - d)^dt.
    auto damping = [&](float drag) {
        if (!(drag > 0.0f)) return 0.0f;
        // Solves (1 - d)^dt = 1 / (1 + drag dt) for d. Drag 1 at dt 0.02 gives d = 1 - 1.02^-50,
        // about 0.63, which scales velocity by 1/1.02 each step. The result depends on lastDt,
        // which must be above zero.
        return std::clamp(1.0f - std::pow(1.0f + drag * lastDt, -1.0f / lastDt), 0.0f, 1.0f);
    };
    rb.setDamping(damping(r.drag_), damping(r.angularDrag_));
    // Bullet stores gravity as a force using the current mass, so this follows setMassProps.
    rb.setGravity(r.useGravity_ && !kinematic ? ToBt(gravity) : btVector3(0, 0, 0));
    rb.updateInertiaTensor();
    b.kinematicInWorld = kinematic;
}

// A compound has one filter, so it takes the union of its children's: layers 0 and 3 give group 1
// | 8 = 9. Bullet reads the filter on insertion, hence the remove and add. Use force when children
// changed but the union may not have, as when two swap layers.
void PhysicsWorld::Impl::UpdateFilter(BodyBinding& b, bool force) {
    uint32_t group = 0, mask = 0;
    for (const ColliderBinding* c : b.children) {
        group |= c->layerBit;
        mask |= c->layerMask;
    }
    if (!force && group == b.info.group && mask == b.info.mask) return;
    b.info.group = group;
    b.info.mask = mask;
    if (b.inWorld) {
        RemoveFromWorld(b);
        AddToWorld(b);
    }
}

void PhysicsWorld::Impl::UpdateFilter(ColliderBinding& c) {
    c.info.group = c.layerBit;
    c.info.mask = c.layerMask;
    if (c.inWorld) {
        RemoveFromWorld(c);
        AddToWorld(c);
    }
}

void PhysicsWorld::Impl::AddToWorld(BodyBinding& b) {
    if (b.inWorld) return;
    world.addRigidBody(b.rb.get(), static_cast<int>(b.info.group), static_cast<int>(b.info.mask));
    b.inWorld = true;
}

// Marks the structure dirty only when the body really leaves the world, so repeated calls cost
// nothing.
void PhysicsWorld::Impl::RemoveFromWorld(BodyBinding& b) {
    if (!b.inWorld) return;
    structureDirty = true;
    world.removeRigidBody(b.rb.get());
    b.inWorld = false;
}

// Does nothing for a child of a compound, which has no object of its own.
void PhysicsWorld::Impl::AddToWorld(ColliderBinding& c) {
    if (c.inWorld || !c.object) return;
    world.addRigidBody(c.object.get(), static_cast<int>(c.info.group), static_cast<int>(c.info.mask));
    c.inWorld = true;
}

void PhysicsWorld::Impl::RemoveFromWorld(ColliderBinding& c) {
    if (!c.inWorld || !c.object) return;
    structureDirty = true;
    world.removeRigidBody(c.object.get());
    c.inWorld = false;
}

// Picks up layer changes by comparing with the layer last stored. Standalone objects are
// refiltered at once; bodies are collected and refiltered once each, after all their children have
// new bits.
void PhysicsWorld::Impl::PollLayers() {
    std::vector<BodyBinding*> touched;
    for (auto& cp : colliders) {
        ColliderBinding& c = *cp;
        if (!c.placed || c.wheel) continue;
        const int layer = c.collider->gameObject().layer();
        if (layer == c.layer) continue;
        c.layer = layer;
        c.layerBit = 1u << layer;
        c.layerMask = system.LayerCollisionMask(layer);
        if (c.object)
            UpdateFilter(c);
        else if (c.owner && std::find(touched.begin(), touched.end(), c.owner) == touched.end())
            touched.push_back(c.owner);
    }
    // A re-add drops the manifolds of children whose layer no longer collides.
    for (BodyBinding* b : touched) UpdateFilter(*b, true);
}

}  // namespace eng
