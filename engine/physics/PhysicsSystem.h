#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Vector3.h"

namespace eng {

class PhysicsWorld;
class Component;

// The physics part of the frame: one PhysicsWorld per running scene (the active one and the
// persistent one), each stepped exactly once per fixed step with its events dispatched after the
// step. Also holds the settings all worlds share: the layer collision matrix and gravity.
class PhysicsSystem final : public EngineSystem {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    // The system of the current engine (made on first use).
    static PhysicsSystem& current();

    void FixedStep(float dt) override;
    void OnSceneUnloading(Scene& scene) override;

    PhysicsWorld* FindWorld(const Scene& scene) const;
    PhysicsWorld& WorldFor(Scene& scene);
    // The world of the scene a component's object is in (made on demand); null for scenes that
    // run no hooks (the template store).
    PhysicsWorld* WorldOf(const Component& component);
    // The world queries go to: the active scene's (null until something physical exists there).
    PhysicsWorld* activeWorld() const;

    bool LayersCollide(int a, int b) const;
    uint32_t LayerCollisionMask(int layer) const;
    void SetLayersCollide(int a, int b, bool collide);
    // Grows with every matrix change, so worlds know to refresh their filters.
    uint32_t matrixVersion() const { return matrixVersion_; }

    Vector3 gravity() const { return gravity_; }
    void SetGravity(const Vector3& gravity);
    bool queriesHitTriggers() const { return queriesHitTriggers_; }
    void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }

private:
    std::vector<std::pair<const Scene*, std::unique_ptr<PhysicsWorld>>> worlds_;
    std::array<uint32_t, 32> matrix_{};
    uint32_t matrixVersion_ = 1;
    Vector3 gravity_{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers_ = false;
};

}  // namespace eng
