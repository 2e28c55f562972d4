#pragma once
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"

namespace eng {

class Collider;

// Whether a query sees trigger colliders: the global setting, never, or always.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// Queries against the active scene's physics world, the layer collision matrix and gravity.
// Casts never report a collider that contains the cast's origin, and see triggers only when
// asked (globally or per call). Bad arguments (NaN, negative lengths) find nothing.
class Physics {
public:
    static constexpr uint32_t AllLayers = 0xFFFFFFFFu;
    static constexpr uint32_t DefaultRaycastLayers = ~(1u << 2);  // everything but "Ignore Raycast"
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    // Slots of the sensors' overlap buffers.
    static constexpr int kOverlapBufferSize = 50;

    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
                        uint32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = Infinity, uint32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // True when something lies between start and end.
    static bool Linecast(const Vector3& start, const Vector3& end, uint32_t layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit,
                         uint32_t layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Sweeps a sphere; the hit point is where it first touches, distance how far its centre moved.
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                           float maxDistance = Infinity, uint32_t layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Colliders touching or inside the sphere, in order of creation.
    static std::vector<Collider*> OverlapSphere(
        const Vector3& position, float radius, uint32_t layerMask = AllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The same into a caller's buffer: fills at most results.size() slots and returns how many.
    static int OverlapSphereNonAlloc(const Vector3& position, float radius, std::span<Collider*> results,
                                     uint32_t layerMask = AllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // The layer collision matrix (symmetric). Changes act from the next physics step.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    // The layers a collider on `layer` collides with.
    static uint32_t GetLayerCollisionMask(int layer);

    static Vector3 gravity();
    static void SetGravity(const Vector3& gravity);
    // Whether queries see triggers when they ask for the global setting (default: no).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
};

}  // namespace eng
