#pragma once
#include <memory>

#include "engine/math/Vector3.h"

namespace eng {
class GameObject;
class PhysicMaterial;
}  // namespace eng

namespace test::rigs {

// A flat slab on "Ground" whose top face lies at height `top`, centred on the origin.
eng::GameObject* BuildFlatGround(float width = 200.0f, float length = 200.0f, float top = 0.0f,
                                 std::shared_ptr<eng::PhysicMaterial> material = nullptr);

// A ramp on "Ground": a slab of the given length and width tilted up by angleDegrees, rising
// along +Z from its lower edge at `foot` (on the ground top).
eng::GameObject* BuildRamp(const eng::Vector3& foot, float angleDegrees = 15.0f, float length = 10.0f,
                           float width = 4.0f);

}  // namespace test::rigs
