#pragma once
// Private to engine/physics: included only by its .cpp files, never by a public header, so Bullet
// stays out of everything that uses the physics layer.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ShapeDesc.h"
#include "engine/physics/detail/ContactTracker.h"

namespace eng {

class Collider;
class Rigidbody;
class HingeJoint;
class WheelCollider;
class Scene;
class PhysicsSystem;
struct BodyBinding;
struct ColliderBinding;

inline btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline Vector3 ToEng(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion ToEng(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
inline bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool Finite(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// What a btCollisionObject of ours stands for (its user pointer).
struct ObjectInfo {
    enum class Kind : uint8_t { Static, Trigger, Body };
    Kind kind = Kind::Static;
    ColliderBinding* collider = nullptr;  // Static and Trigger: the collider it is
    BodyBinding* body = nullptr;          // Body: the body; Trigger: the body it follows, if any
    uint32_t group = 0;                   // layer bits of its colliders
    uint32_t mask = 0;                    // layers they collide with
};

// The Bullet side of one registered collider.
struct ColliderBinding {
    Collider* collider = nullptr;
    WheelCollider* wheel = nullptr;  // set for wheel colliders, which have no shape
    uint64_t id = 0;

    ShapeDesc desc;
    std::unique_ptr<btCollisionShape> shape;  // what the world uses (for meshes, the scaled wrapper)
    std::unique_ptr<btCollisionShape> inner;  // an unscaled mesh under the wrapper
    std::unique_ptr<btTriangleIndexVertexArray> meshData;
    std::vector<int32_t> meshIndices;
    std::vector<btScalar> meshVertices;
    std::unique_ptr<btTriangleInfoMap> edgeInfo;
    std::vector<float> terrainHeights;
    // A hull's faces as outward normal n and d with n.p + d = 0 on the face, for exact rays.
    std::vector<btVector4> hullPlanes;
    Vector3 shapeOffset;             // shape centre in the collider frame, scaled
    Quaternion shapeRotation;        // extra rotation of the shape (terrain: undo the object's)
    Vector3 scale = Vector3::one();  // the lossy scale the shape was built for
    float volume = 0.0f;

    BodyBinding* owner = nullptr;  // compound owner, or the body a trigger follows
    bool placedAsTrigger = false;
    bool placed = false;
    int childIndex = -1;                  // index in the owner's compound
    std::unique_ptr<btRigidBody> object;  // standalone object (static collider or trigger)
    ObjectInfo info;
    bool inWorld = false;

    Vector3 bodyLocalPosition;  // shape pose relative to the owner's frame (no COM)
    Quaternion bodyLocalRotation;
    uint32_t version = 0xFFFFFFFFu;  // transform version at the last pose sync
    int layer = 0;
    uint32_t layerBit = 1;
    uint32_t layerMask = 0xFFFFFFFFu;
    bool shapeDirty = true;
    bool builtMovable = false;  // shape built for a moving body (meshes: convex hull)
    bool moved = false;         // a static collider that game code moved

    btCollisionShape* usedShape() const { return shape.get(); }
};

// The Bullet side of one registered Rigidbody.
struct BodyBinding {
    Rigidbody* body = nullptr;
    uint64_t id = 0;
    std::unique_ptr<btRigidBody> rb;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;
    std::vector<ColliderBinding*> children;  // compound children by child index
    std::vector<ColliderBinding*> triggers;  // triggers that follow this body
    std::vector<ColliderBinding*> wheels;    // wheel colliders acting on this body, by id
    ObjectInfo info;
    bool inWorld = false;
    bool compoundDirty = true;
    bool massDirty = true;
    bool kinematicInWorld = false;
    bool teleported = false;  // put somewhere by game code since its wheels last looked
    uint32_t version = 0xFFFFFFFFu;
    Vector3 com;  // centre of mass in the body frame
    Vector3 localInertia;
    int depth = 0;
    BodyBinding* parentBody = nullptr;  // nearest body above this one
    bool written = false;
    // Velocities before the step, for contact relative velocities.
    Vector3 preLinear, preAngular, preCom;
    btTransform preTransform;
};

// The Bullet side of one HingeJoint.
struct JointBinding {
    HingeJoint* joint = nullptr;
    uint64_t id = 0;
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
    BodyBinding* body = nullptr;       // the joint's own body (Bullet's body B)
    BodyBinding* connected = nullptr;  // the connected body (A), null for the world
    bool capture = true;               // take the frames from the current poses at the next build
    uint64_t capturedBodyId = 0;       // the bodies the frames were taken for (0: none / the world)
    uint64_t capturedConnectedId = 0;
    bool rebuild = true;
    bool paramsDirty = true;
    // Joint frame relative to each side's object frame (the world for no connected body).
    Vector3 anchorInBody, anchorInConnected;
    Quaternion basisInBody, basisInConnected;
};

// The Bullet world of a scene and every binding in it. Its methods are split by concern over
// PhysicsWorld.cpp (set-up, registration), WorldStructure.cpp (ownership, shapes, mass, filters),
// WorldPoses.cpp (poses and forces around the step) and WorldJoints.cpp (hinges).
struct PhysicsWorld::Impl {
    Impl(PhysicsWorld& owner, Scene& scene, PhysicsSystem& system);
    ~Impl();

    PhysicsWorld& owner;
    Scene& scene;
    PhysicsSystem& system;

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<btOverlapFilterCallback> filter;  // outlives the world that points at it
    btDiscreteDynamicsWorld world;

    std::vector<std::unique_ptr<ColliderBinding>> colliders;  // by instance id
    std::vector<std::unique_ptr<BodyBinding>> bodies;         // by instance id
    std::vector<std::unique_ptr<JointBinding>> joints;        // by instance id
    std::vector<BodyBinding*> writeOrder;                     // parents before children
    bool topologyDirty = true;
    bool shapesDirty = true;
    bool jointsDirty = true;
    bool structureDirty = true;  // some body or collider waits for a rebuild or a re-add
    uint32_t matrixVersion = 0;
    float lastDt = 0.02f;
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    ContactTracker contacts;

    ColliderBinding* Find(const Collider& c) const;
    BodyBinding* Find(const Rigidbody& b) const;
    BodyBinding* OwnerOf(const Collider& c) const;
    ObjectInfo* InfoOf(const btCollisionObject* object) const {
        return static_cast<ObjectInfo*>(object->getUserPointer());
    }
    // The collider a shape pointer (or the object itself) stands for.
    ColliderBinding* ColliderOf(const btCollisionObject* object, int childIndex) const;

    // Structure.
    void SyncTopology();
    void Place(ColliderBinding& c);
    void Unplace(ColliderBinding& c);
    void RebuildShape(ColliderBinding& c, bool movable);
    void ComputeBodyLocal(ColliderBinding& c, const Vector3& bodyPosition,
                          const Quaternion& inverseBodyRotation);
    Vector3 ComputeInertia(const BodyBinding& b) const;
    void RebuildCompound(BodyBinding& b);
    void ApplyMassProperties(BodyBinding& b);
    void RemoveFromWorld(BodyBinding& b);
    void AddToWorld(BodyBinding& b);
    void RemoveFromWorld(ColliderBinding& c);
    void AddToWorld(ColliderBinding& c);
    void UpdateFilter(BodyBinding& b, bool force = false);
    void UpdateFilter(ColliderBinding& c);
    void SyncJoints();
    void BuildJoint(JointBinding& j);
    void DropJoint(JointBinding& j);
    void ApplyJointParams(JointBinding& j);
    void DropJointsOf(const BodyBinding& b);

    // Poses.
    void PollLayers();
    void SyncPoses();
    void PushBodyPose(BodyBinding& b, bool teleport);
    void PushStandalonePose(ColliderBinding& c);
    void UpdateChildPose(ColliderBinding& c);
    void ShiftCenterOfMass(BodyBinding& b, const Vector3& newCom);
    void ApplyPending(float dt);
    void CacheVelocities();
    void PostStep(float dt);
    void WriteBack();

    btTransform BodyComTransform(const BodyBinding& b) const;
};

}  // namespace eng
