/*
 * Advances a yaw each frame and places the camera on a circle around the target, which Update
 * finds by tag while none is set.
 */
#include "game/cameras/OrbitAroundCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace game {

void OrbitAroundCamera::Update() {
    if (target) return;
    if (eng::GameObject* player = eng::GameObject::FindWithTag("Player")) target = &player->transform();
}

void OrbitAroundCamera::LateUpdate() {
    const eng::Transform* t = target.get();
    if (!t) return;
    // Wrapped, so a screen left turning for days keeps its precision.
    x = eng::Mathf::Repeat(x + eng::Time::unscaledDeltaTime() * rotateSpeed, 360.0f);
    const eng::Quaternion rotation = eng::Quaternion::Euler(0.0f, x, 0.0f);
    // With x at 0 and the defaults, the camera sits 1 up and 7 back along world z, whatever the
    // target's heading.
    transform().SetPositionAndRotation(t->position() + rotation * eng::Vector3{0.0f, height, -distance},
                                       rotation);
    transform().LookAt(t->position());
}

}  // namespace game
