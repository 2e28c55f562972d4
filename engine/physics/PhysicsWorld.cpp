/*
 * Ties the components of a scene to Bullet objects through bindings, which the world owns and
 * which point back at their components. Adding, removing or changing a component mostly just sets
 * dirty flags; SyncStructure turns these into Bullet changes before a step or a query. Step then
 * applies gathered forces, runs the wheels and the solver, writes results back and finally
 * dispatches events. Two callbacks shared by all worlds and a pair filter owned by each decide
 * which shapes meet and with what friction and bounce. A component must be removed before it dies,
 * as its binding holds a raw pointer to it.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/detail/WheelSolver.h"
#include "engine/physics/detail/WorldImpl.h"
#include "engine/physics/detail/WorldQueries.h"

namespace eng {
namespace {

// Below this sliding speed a contact uses the static friction of its materials.
constexpr float kStaticFrictionSpeed = 0.1f;

// Climbs from the touched shape to its parents until one carries a binding, because a part such as
// a single mesh triangle may have none of its own.
const ColliderBinding* BindingOf(const btCollisionObjectWrapper* w) {
    for (; w; w = w->m_parent)
        if (auto* c = static_cast<const ColliderBinding*>(w->getCollisionShape()->getUserPointer())) return c;
    return nullptr;
}

// The default is static, so the returned reference stays valid for colliders without a material.
const PhysicMaterial& MaterialOf(const ColliderBinding* c) {
    static const PhysicMaterial kDefault;
    if (!c || !c->collider) return kDefault;
    const PhysicMaterial* m = c->collider->sharedMaterial().get();
    return m ? *m : kDefault;
}

// NaN, infinite and negative material values count as zero, so they cannot reach the solver.
float Sane(float v) {
    return std::isfinite(v) && v > 0.0f ? v : 0.0f;
}

// Bullet wants the point relative to the centre of mass, in world axes. Objects that are not rigid
// bodies count as standing still.
Vector3 VelocityAt(const btCollisionObject* object, const btVector3& point) {
    const btRigidBody* rb = btRigidBody::upcast(object);
    if (!rb) return {};
    return ToEng(rb->getVelocityInLocalPoint(point - rb->getCenterOfMassPosition()));
}

// Friction and bounce from both sides' materials and their combine modes, static friction while
// the contact is not sliding; also smooths contacts over the inner edges of meshes and terrains.
bool OnContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                    const btCollisionObjectWrapper* w1, int partId1, int index1) {
    // Runs first because it may turn the contact normal, which is read below to split off the
    // sliding speed.
    btAdjustInternalEdgeContacts(cp, w1, w0, partId1, index1);
    const PhysicMaterial& a = MaterialOf(BindingOf(w0));
    const PhysicMaterial& b = MaterialOf(BindingOf(w1));
    const btVector3 p = cp.getPositionWorldOnB();
    const Vector3 n = ToEng(cp.m_normalWorldOnB);
    Vector3 rel = VelocityAt(w0->getCollisionObject(), p) - VelocityAt(w1->getCollisionObject(), p);
    // Removes the part of the velocity along the normal, leaving the slip. With normal (0, 1, 0),
    // a relative velocity of (0.05, -3, 0) becomes (0.05, 0, 0), which is below 0.1 and so uses
    // static friction.
    rel -= n * Vector3::Dot(rel, n);
    const bool sliding = rel.sqrMagnitude() > kStaticFrictionSpeed * kStaticFrictionSpeed;
    const float fa = Sane(sliding ? a.dynamicFriction : a.staticFriction);
    const float fb = Sane(sliding ? b.dynamicFriction : b.staticFriction);
    cp.m_combinedFriction = PhysicMaterial::Combine(fa, a.frictionCombine, fb, b.frictionCombine);
    // Restitution is kept within 0..1, so a bounce does not return more speed than came in.
    cp.m_combinedRestitution = std::clamp(
        PhysicMaterial::Combine(Sane(a.bounciness), a.bounceCombine, Sane(b.bounciness), b.bounceCombine),
        0.0f, 1.0f);
    return true;
}

// Compound children on layers that do not collide skip each other.
bool ChildPairAllowed(const btCollisionShape* s0, const btCollisionShape* s1) {
    auto* a = static_cast<const ColliderBinding*>(s0->getUserPointer());
    auto* b = static_cast<const ColliderBinding*>(s1->getUserPointer());
    if (!a || !b) return true;
    // Both sides must accept each other's layer; a shape without a binding is let through above.
    return (a->layerBit & b->layerMask) && (b->layerBit & a->layerMask);
}

// Which objects may pair at all: layers, at least one body, and solid pairs need a dynamic body.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        // Layers are tested first and in both directions; one refusal is enough.
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
        auto* i0 = static_cast<const ObjectInfo*>(o0->getUserPointer());
        auto* i1 = static_cast<const ObjectInfo*>(o1->getUserPointer());
        if (!i0 || !i1) return true;
        // Two objects without a body never pair, even when one is a trigger: a static trigger does
        // not notice static scenery.
        if (!i0->body && !i1->body) return false;
        // Parts of the same body ignore each other, including a trigger that belongs to it.
        if (i0->body && i0->body == i1->body) return false;
        const bool trigger = i0->kind == ObjectInfo::Kind::Trigger || i1->kind == ObjectInfo::Kind::Trigger;
        // Must come before the dynamic test, so that a kinematic body still sets off triggers.
        if (trigger) return true;
        auto dynamic = [](const ObjectInfo* i, const btCollisionObject* o) {
            return i->kind == ObjectInfo::Kind::Body && !o->isStaticOrKinematicObject();
        };
        // Two kinematic bodies, or a kinematic body and static scenery, do not collide, since
        // neither side could be pushed.
        return dynamic(i0, o0) || dynamic(i1, o1);
    }
};

// Keeps the list sorted by id, so loops visit bindings in the same order however often components
// were switched off and on.
template <class B>
void InsertById(std::vector<std::unique_ptr<B>>& list, std::unique_ptr<B> item) {
    auto at = std::lower_bound(list.begin(), list.end(), item->id,
                               [](const std::unique_ptr<B>& x, uint64_t id) { return x->id < id; });
    list.insert(at, std::move(item));
}

template <class B>
void EraseBinding(std::vector<std::unique_ptr<B>>& list, const B* item) {
    // Destroys the binding, so the caller's pointer to it is dead afterwards.
    std::erase_if(list, [&](const std::unique_ptr<B>& x) { return x.get() == item; });
}

}  // namespace

namespace {

// Bullet's default pools hold 4096 contact manifolds and pair algorithms, some 4 MB written up
// front; a race uses a few hundred. Past the pools Bullet allocates, so this is a size, not a cap.
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
}

}  // namespace

PhysicsWorld::Impl::Impl(PhysicsWorld& owner_, Scene& scene_, PhysicsSystem& system_)
    : owner(owner_),
      scene(scene_),
      system(system_),
      configuration(PoolSizes()),
      dispatcher(&configuration),
      world(&dispatcher, &broadphase, &solver, &configuration) {
    // These callbacks are Bullet globals. Each world sets them to the same functions, so several
    // worlds can exist side by side.
    gContactAddedCallback = &OnContactAdded;
    gCompoundChildShapePairCallback = &ChildPairAllowed;
    gCompoundCompoundChildShapePairCallback = &ChildPairAllowed;
    filter = std::make_unique<PairFilter>();
    // Bullet keeps only a raw pointer, so the filter is held by this object.
    world.getPairCache()->setOverlapFilterCallback(filter.get());
    world.getDispatchInfo().m_deterministicOverlappingPairs = true;
    // Bullet now refreshes the bounds of active objects only; a static or sleeping object that is
    // moved needs its bounds updated explicitly.
    world.setForceUpdateAllAabbs(false);
    world.getSolverInfo().m_numIterations = 20;
    // Friction along both tangents, not only along the slip: rolling wheels would drift sideways.
    world.getSolverInfo().m_solverMode |= SOLVER_USE_2_FRICTION_DIRECTIONS;
    gravity = system.gravity();
    world.setGravity(ToBt(gravity));
    // Starting from the current version spares the first sync a needless filter refresh.
    matrixVersion = system.matrixVersion();
}

// Joints go first because a Bullet constraint refers to the bodies it joins. Objects leave the
// Bullet world before the bindings are freed, so it is not left with pointers to dead objects.
PhysicsWorld::Impl::~Impl() {
    for (auto& j : joints) DropJoint(*j);
    for (auto& b : bodies) RemoveFromWorld(*b);
    for (auto& c : colliders) RemoveFromWorld(*c);
    joints.clear();
    bodies.clear();
    colliders.clear();
}

// Gives null for a collider that is unregistered or belongs to another world, so callers can use
// it as a membership test.
ColliderBinding* PhysicsWorld::Impl::Find(const Collider& c) const {
    return c.world_ == &owner ? c.binding_ : nullptr;
}

BodyBinding* PhysicsWorld::Impl::Find(const Rigidbody& b) const {
    return b.world_ == &owner ? b.binding_ : nullptr;
}

// Finds the nearest body from the collider's own object upwards. A Rigidbody not registered here
// is passed over, so the collider of a disabled body can belong to a body higher up.
BodyBinding* PhysicsWorld::Impl::OwnerOf(const Collider& c) const {
    for (Transform* t = &c.transform(); t; t = t->parent())
        for (Component* comp : t->gameObject().components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp))
                if (BodyBinding* b = Find(*rb)) return b;
    return nullptr;
}

// A body's collision shape holds several colliders, so the child index picks one; this relies on
// children having the same order as the shape's parts. Other objects stand for one collider and
// ignore the index.
ColliderBinding* PhysicsWorld::Impl::ColliderOf(const btCollisionObject* object, int childIndex) const {
    const ObjectInfo* info = InfoOf(object);
    if (!info) return nullptr;
    if (info->kind != ObjectInfo::Kind::Body) return info->collider;
    const auto& children = info->body->children;
    if (childIndex < 0 || childIndex >= static_cast<int>(children.size())) return nullptr;
    return children[static_cast<size_t>(childIndex)];
}

// ---- the public face ---------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Scene& scene, PhysicsSystem& system)
    : impl_(std::make_unique<Impl>(*this, scene, system)) {}

PhysicsWorld::~PhysicsWorld() = default;

Scene& PhysicsWorld::scene() const {
    return impl_->scene;
}

void PhysicsWorld::Add(Collider& collider) {
    // A collider registered in any world is left alone; to change worlds it must be removed first.
    if (collider.world_) return;
    auto b = std::make_unique<ColliderBinding>();
    b->collider = &collider;
    b->wheel = dynamic_cast<WheelCollider*>(&collider);
    b->id = collider.GetInstanceID();
    collider.binding_ = b.get();
    collider.world_ = this;
    InsertById(impl_->colliders, std::move(b));
    // No Bullet object exists yet; the next SyncStructure finds the owner and places the collider.
    impl_->topologyDirty = true;
}

void PhysicsWorld::Remove(Collider& collider) {
    ColliderBinding* b = impl_->Find(collider);
    if (!b) return;
    impl_->Unplace(*b);
    // Contacts are tracked by id, so they must be dropped while the binding can still supply it.
    impl_->contacts.Forget(b->id);
    // A wheel without a world gets no more solver steps, so a last "grounded" would otherwise
    // stick.
    if (b->wheel) b->wheel->grounded_ = false;
    collider.binding_ = nullptr;
    collider.world_ = nullptr;
    EraseBinding(impl_->colliders, static_cast<const ColliderBinding*>(b));
    impl_->topologyDirty = true;
}

void PhysicsWorld::Add(Rigidbody& body) {
    if (body.world_) return;
    auto b = std::make_unique<BodyBinding>();
    b->body = &body;
    b->id = body.GetInstanceID();
    b->info.kind = ObjectInfo::Kind::Body;
    // The info lives inside the heap-allocated binding, so the pointer given to Bullet below stays
    // valid when the list shifts its entries.
    b->info.body = b.get();
    // Bullet needs a shape from the start; the empty one stands in until the body's colliders are
    // put together.
    b->empty = std::make_unique<btEmptyShape>();
    // There is no motion state: poses are pushed in and written back by this world instead.
    btRigidBody::btRigidBodyConstructionInfo ci(body.mass_, nullptr, b->empty.get(), btVector3(0, 0, 0));
    b->rb = std::make_unique<btRigidBody>(ci);
    b->rb->setUserPointer(&b->info);
    // Keeps Bullet from giving the body the world's gravity, so that bodies can differ in whether
    // they use it.
    b->rb->setFlags(BT_DISABLE_WORLD_GRAVITY);
    // Bullet calls the contact-added callback only when one of the objects has this flag; without
    // it materials would have no effect.
    b->rb->setCollisionFlags(b->rb->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    b->rb->setSleepingThresholds(0.1f, 0.1f);
    // Velocities set while the body was unregistered carry over here.
    b->rb->setLinearVelocity(ToBt(body.velocity_));
    b->rb->setAngularVelocity(ToBt(body.angularVelocity_));
    b->com = body.centerOfMass_;
    body.binding_ = b.get();
    body.world_ = this;
    BodyBinding* raw = b.get();
    InsertById(impl_->bodies, std::move(b));
    impl_->PushBodyPose(*raw, true);
    impl_->topologyDirty = true;
    impl_->jointsDirty = true;
}

void PhysicsWorld::Remove(Rigidbody& body) {
    BodyBinding* b = impl_->Find(body);
    if (!b) return;
    Impl& w = *impl_;
    // Joints and the Bullet body are taken out while the binding still exists.
    w.DropJointsOf(*b);
    w.RemoveFromWorld(*b);
    // Colliders that belonged to it find their new place at the next sync.
    for (ColliderBinding* c : b->children) {
        // These colliders are parts of the body's own shape, which has just left the world, so
        // resetting their bookkeeping is enough.
        c->placed = false;
        c->owner = nullptr;
        c->childIndex = -1;
    }
    // Loops over a copy, so that Unplace is free to change the body's trigger list.
    for (ColliderBinding* c : std::vector<ColliderBinding*>(b->triggers)) w.Unplace(*c);
    // Clears the remaining raw pointers to this binding in colliders, nested bodies and the write
    // order before it is freed below.
    for (auto& c : w.colliders)
        if (c->owner == b) c->owner = nullptr;
    for (auto& other : w.bodies)
        if (other->parentBody == b) other->parentBody = nullptr;
    std::erase(w.writeOrder, b);
    // A body leaving the world comes back at rest.
    body.velocity_ = {};
    body.angularVelocity_ = {};
    body.binding_ = nullptr;
    body.world_ = nullptr;
    EraseBinding(w.bodies, static_cast<const BodyBinding*>(b));
    w.topologyDirty = true;
    w.jointsDirty = true;
}

void PhysicsWorld::Add(HingeJoint& joint) {
    if (joint.world_) return;
    auto j = std::make_unique<JointBinding>();
    j->joint = &joint;
    j->id = joint.GetInstanceID();
    joint.binding_ = j.get();
    joint.world_ = this;
    InsertById(impl_->joints, std::move(j));
    impl_->jointsDirty = true;
}

void PhysicsWorld::Remove(HingeJoint& joint) {
    // A joint of another world, or one already removed, is ignored.
    if (joint.world_ != this || !joint.binding_) return;
    JointBinding* j = joint.binding_;
    impl_->DropJoint(*j);
    joint.binding_ = nullptr;
    joint.world_ = nullptr;
    EraseBinding(impl_->joints, static_cast<const JointBinding*>(j));
}

void PhysicsWorld::MarkTopologyDirty() {
    impl_->topologyDirty = true;
    impl_->jointsDirty = true;
}

// An unregistered collider needs no mark, as its shape is built once it is added.
void PhysicsWorld::MarkShapeDirty(Collider& collider) {
    if (ColliderBinding* b = impl_->Find(collider)) {
        b->shapeDirty = true;
        impl_->topologyDirty = true;
    }
}

void PhysicsWorld::MarkJointDirty(HingeJoint& joint, bool rebuild) {
    if (joint.world_ != this || !joint.binding_) return;
    JointBinding& j = *joint.binding_;
    // A rebuild asks for a new constraint; otherwise only the parameters of the present one are
    // marked.
    if (rebuild) {
        j.rebuild = true;
        j.capture = true;
    }
    j.paramsDirty = true;
    impl_->jointsDirty = true;
}

void PhysicsWorld::SetGravity(const Vector3& gravity) {
    impl_->gravity = gravity;
    impl_->world.setGravity(ToBt(gravity));
    // Bodies opt out of Bullet's world gravity, so each is marked to have its own settings applied
    // again at the next sync.
    for (auto& b : impl_->bodies) b->massDirty = true;
    impl_->structureDirty = true;
}

// Costs little when nothing changed, since each stage hides behind a flag or version. The order
// matters: ownership decides which shapes a body has, shapes decide its mass properties, and
// joints come last so that their bodies are ready.
void PhysicsWorld::SyncStructure() {
    Impl& w = *impl_;
    if (w.matrixVersion != w.system.matrixVersion()) {
        w.matrixVersion = w.system.matrixVersion();
        // Layers are read again first, because each collider's mask is looked up by its current
        // layer.
        w.PollLayers();
        for (auto& c : w.colliders) {
            c->layerMask = w.system.LayerCollisionMask(c->layer);
            if (c->object) w.UpdateFilter(*c);
        }
        for (auto& b : w.bodies) w.UpdateFilter(*b);
    }
    if (w.topologyDirty) w.SyncTopology();
    if (w.structureDirty) {
        for (auto& b : w.bodies) {
            // Shape before mass, because inertia follows from the shape; the body enters the world
            // after both.
            if (b->compoundDirty) w.RebuildCompound(*b);
            if (b->massDirty) w.ApplyMassProperties(*b);
            if (!b->inWorld) w.AddToWorld(*b);
        }
        // Colliders that are parts of a body have no object of their own and are skipped here.
        for (auto& c : w.colliders)
            if (c->object && !c->inWorld) w.AddToWorld(*c);
        w.structureDirty = false;
    }
    if (w.jointsDirty) w.SyncJoints();
}

void PhysicsWorld::Step(float dt) {
    Impl& w = *impl_;
    // Written this way round so that NaN is refused along with zero and negative steps.
    if (!(dt > 0.0f)) return;
    // A new step length has the bodies' mass properties applied again. Going from 0.02 to 0.01
    // marks them once; further steps of 0.01 do not.
    if (dt != w.lastDt) {
        w.lastDt = dt;
        for (auto& b : w.bodies) b->massDirty = true;
        w.structureDirty = true;
    }
    w.PollLayers();
    SyncStructure();
    w.SyncPoses();
    // Taking over poses can upset ownership or shapes, which must be settled before the solver
    // runs.
    if (w.topologyDirty) SyncStructure();
    // Hands over the forces and moves that bodies gathered since the last step; wheels then add
    // theirs before the solver runs.
    w.ApplyPending(dt);
    for (auto& b : w.bodies)
        if (!b->wheels.empty() && b->inWorld) WheelSolver::Step(w, *b, dt);
    w.CacheVelocities();
    // With zero substeps Bullet advances by exactly dt in one go, without keeping leftover time or
    // interpolating.
    w.world.stepSimulation(dt, 0, dt);
    w.PostStep(dt);
    w.WriteBack();
    // Poses are already written back, so event handlers see the new state. Contacts are gathered
    // in full before dispatch, so a handler that removes a collider does not disturb the reading.
    w.contacts.Gather(w);
    w.contacts.Dispatch();
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                           uint32_t layerMask, bool triggers, RaycastHit* hit) {
    // Lets the query see colliders added, removed or reshaped since the last step.
    SyncStructure();
    return WorldQueries::Raycast(*impl_, origin, direction, maxDistance, layerMask, triggers, hit);
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                              float maxDistance, uint32_t layerMask, bool triggers, RaycastHit* hit) {
    SyncStructure();
    return WorldQueries::SphereCast(*impl_, origin, radius, direction, maxDistance, layerMask, triggers, hit);
}

void PhysicsWorld::OverlapSphere(const Vector3& center, float radius, uint32_t layerMask, bool triggers,
                                 std::vector<Collider*>& out) {
    SyncStructure();
    WorldQueries::OverlapSphere(*impl_, center, radius, layerMask, triggers, out);
}

// Collects first and removes afterwards, because Remove edits the lists being searched. Components
// are taken out before being added elsewhere, since Add ignores one that still has a world. Bodies
// are added before the colliders and joints that depend on them. Where the new scene runs no
// hooks, a component stays unregistered.
void PhysicsWorld::MigrateMisplaced(PhysicsSystem& system) {
    Impl& w = *impl_;
    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> bodies;
    std::vector<HingeJoint*> joints;
    for (auto& c : w.colliders)
        if (c->collider->gameObject().scene() != &w.scene) colliders.push_back(c->collider);
    for (auto& b : w.bodies)
        if (b->body->gameObject().scene() != &w.scene) bodies.push_back(b->body);
    for (auto& j : w.joints)
        if (j->joint->gameObject().scene() != &w.scene) joints.push_back(j->joint);
    for (HingeJoint* j : joints) Remove(*j);
    for (Collider* c : colliders) Remove(*c);
    for (Rigidbody* b : bodies) Remove(*b);
    for (Rigidbody* b : bodies)
        if (PhysicsWorld* other = system.WorldOf(*b)) other->Add(*b);
    for (Collider* c : colliders)
        if (PhysicsWorld* other = system.WorldOf(*c)) other->Add(*c);
    for (HingeJoint* j : joints)
        if (PhysicsWorld* other = system.WorldOf(*j)) other->Add(*j);
}

// Components of other scenes move out first, so what remains belongs to the unloading scene. Each
// Remove erases the last entry of its list, which is what ends the loops.
void PhysicsWorld::ReleaseAll(PhysicsSystem& system) {
    MigrateMisplaced(system);
    Impl& w = *impl_;
    while (!w.joints.empty()) Remove(*w.joints.back()->joint);
    while (!w.colliders.empty()) Remove(*w.colliders.back()->collider);
    while (!w.bodies.empty()) Remove(*w.bodies.back()->body);
    w.contacts.Clear();
}

}  // namespace eng
