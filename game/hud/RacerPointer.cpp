/*
 * Keeps a marker over a racer, copying its ground position and heading after the frame's updates
 * but not its height, pitch or roll.
 */
#include "game/hud/RacerPointer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace game {

void RacerPointer::Start() {
    // The height is fixed once: a racer starting at y = 2 gets a marker at 27, which stays there
    // over hills and jumps.
    if (const eng::GameObject* racer = target.get()) wantedHeight = racer->transform().position().y + height;
}

void RacerPointer::LateUpdate() {
    const eng::GameObject* racer = target.get();
    if (!racer) {
        gameObject().SetActive(false);  // its racer is gone: no marker for nobody
        return;
    }
    const eng::Vector3 at = racer->transform().position();
    const eng::Vector3 f = racer->transform().forward();
    const float yaw = std::atan2(f.x, f.z) * eng::Mathf::Rad2Deg;
    transform().SetPositionAndRotation({at.x, wantedHeight, at.z}, eng::Quaternion::Euler(0.0f, yaw, 0.0f));
}

}  // namespace game
