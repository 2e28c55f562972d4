#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace game {

// A slow turntable view around the player's truck, on unscaled time so it turns on a paused screen.
class OrbitAroundCamera : public eng::Behaviour {
public:
    eng::Ref<eng::Transform> target;  // the "Player" object when empty
    float distance = 7.0f;
    float height = 1.0f;
    float rotateSpeed = 5.0f;  // degrees per second
    float x = 0.0f;            // current yaw, degrees, kept within 0..360

    void Update() override;
    void LateUpdate() override;
};

}  // namespace game
