#pragma once
// Private to engine/physics.
#include "engine/physics/PhysicsWorld.h"

namespace eng {

struct BodyBinding;

// The wheel model: per body, casts each wheel's suspension ray, works out spring, damper and tyre
// forces (slip-ratio and slip-angle curves, sub-stepped wheel spin) and applies them to the body
// for the coming step. See WheelCollider for the meaning of its settings.
class WheelSolver {
public:
    static void Step(PhysicsWorld::Impl& world, BodyBinding& body, float dt);
};

}  // namespace eng
