/*
 * Turns each wheel that is present by a fixed angle per frame, whatever the frame time.
 */
#include "game/vehicles/WheelRotation.h"

#include "engine/core/Transform.h"

namespace game {

void WheelRotation::Update() {
    for (const eng::Ref<eng::Transform>& w : wheels)
        if (eng::Transform* t = w.get()) t->Rotate(eng::Vector3{static_cast<float>(speed), 0.0f, 0.0f});
}

}  // namespace game
