/*
 * Keeps one physics world per scene and shares the layer matrix and gravity among them. Worlds are
 * made on demand through WorldOf or WorldFor, stepped from FixedStep and taken down when their
 * scene unloads. Matrix changes reach the worlds by pull, through a version number they compare,
 * while gravity is pushed to them. Worlds live behind unique_ptr, so their addresses hold while
 * the list grows.
 */
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {
namespace {

// The project's layer matrix: "IgnoreCollision" meets only "Ground"; "Debris" meets "Ground" and
// "Default"; every other pair collides.
bool DefaultCollides(int a, int b) {
    // A pair of the same layer yields that layer itself as other, so two "Debris" colliders do not
    // meet.
    auto involves = [&](int layer, int& other) {
        if (a == layer) {
            other = b;
            return true;
        }
        if (b == layer) {
            other = a;
            return true;
        }
        return false;
    };
    int other = 0;
    if (involves(LayerMask::IgnoreCollision, other)) return other == LayerMask::Ground;
    if (involves(LayerMask::Debris, other)) return other == LayerMask::Ground || other == LayerMask::Default;
    return true;
}

bool ValidLayer(int layer) {
    return layer >= 0 && layer < 32;
}

}  // namespace

// The rule gives the same answer for (a, b) and (b, a), so visiting both orders fills a symmetric
// matrix.
PhysicsSystem::PhysicsSystem() {
    for (int a = 0; a < 32; ++a)
        for (int b = 0; b < 32; ++b)
            if (DefaultCollides(a, b)) matrix_[static_cast<size_t>(a)] |= 1u << b;
}

PhysicsSystem::~PhysicsSystem() = default;

PhysicsSystem& PhysicsSystem::current() {
    return Engine::current().GetSystem<PhysicsSystem>();
}

void PhysicsSystem::FixedStep(float dt) {
    // Migration can create worlds through WorldOf and so grow worlds_, which would invalidate a
    // loop over it; hence the copied pointers.
    std::vector<PhysicsWorld*> worlds;
    for (auto& [scene, world] : worlds_) worlds.push_back(world.get());
    for (PhysicsWorld* w : worlds) w->MigrateMisplaced(*this);
    Engine::current().ForEachRunningScene([&](Scene& scene) {
        if (PhysicsWorld* w = FindWorld(scene)) w->Step(dt);
    });
}

void PhysicsSystem::OnSceneUnloading(Scene& scene) {
    auto it = std::find_if(worlds_.begin(), worlds_.end(), [&](const auto& e) { return e.first == &scene; });
    if (it == worlds_.end()) return;
    // The world leaves the list before it lets go of its components, because ReleaseAll can add
    // worlds to that same list.
    std::unique_ptr<PhysicsWorld> world = std::move(it->second);
    worlds_.erase(it);
    world->ReleaseAll(*this);
}

PhysicsWorld* PhysicsSystem::FindWorld(const Scene& scene) const {
    for (const auto& [s, w] : worlds_)
        if (s == &scene) return w.get();
    return nullptr;
}

PhysicsWorld& PhysicsSystem::WorldFor(Scene& scene) {
    if (PhysicsWorld* w = FindWorld(scene)) return *w;
    worlds_.emplace_back(&scene, std::make_unique<PhysicsWorld>(scene, *this));
    return *worlds_.back().second;
}

PhysicsWorld* PhysicsSystem::WorldOf(const Component& component) {
    Scene* scene = component.gameObject().scene();
    if (!scene || !scene->runsHooks()) return nullptr;
    return &WorldFor(*scene);
}

PhysicsWorld* PhysicsSystem::activeWorld() const {
    return FindWorld(Engine::current().activeScene());
}

// Layers outside 0..31 collide with nothing, which also keeps the shift and the index in range.
bool PhysicsSystem::LayersCollide(int a, int b) const {
    if (!ValidLayer(a) || !ValidLayer(b)) return false;
    return (matrix_[static_cast<size_t>(a)] >> b) & 1u;
}

uint32_t PhysicsSystem::LayerCollisionMask(int layer) const {
    return ValidLayer(layer) ? matrix_[static_cast<size_t>(layer)] : 0u;
}

void PhysicsSystem::SetLayersCollide(int a, int b, bool collide) {
    if (!ValidLayer(a) || !ValidLayer(b)) {
        Log::WarningOnce("physics.layer:" + std::to_string(a) + ":" + std::to_string(b),
                         "Layer collision between " + std::to_string(a) + " and " + std::to_string(b) +
                             " ignored: layers are 0..31");
        return;
    }
    // Both rows change to keep the matrix symmetric: switching off 2 and 5 clears bit 5 of row 2
    // and bit 2 of row 5.
    auto set = [&](int row, int bit) {
        uint32_t& r = matrix_[static_cast<size_t>(row)];
        r = collide ? (r | (1u << bit)) : (r & ~(1u << bit));
    };
    set(a, b);
    set(b, a);
    ++matrixVersion_;
}

void PhysicsSystem::SetGravity(const Vector3& gravity) {
    if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y) || !std::isfinite(gravity.z)) {
        Log::WarningOnce("physics.gravity", "Gravity must be finite; it was left as it is");
        return;
    }
    gravity_ = gravity;
    // Worlds made later read gravity_ in their constructor.
    for (auto& [scene, world] : worlds_) world->SetGravity(gravity);
}

}  // namespace eng
