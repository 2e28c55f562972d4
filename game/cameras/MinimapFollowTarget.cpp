/*
 * Finds a target by tag while none is set, then applies its heading and position in LateUpdate,
 * each only if switched on.
 */
#include "game/cameras/MinimapFollowTarget.h"

#include "engine/core/GameObject.h"
#include "game/cameras/TargetYaw.h"

namespace game {

void MinimapFollowTarget::Update() {
    if (target) return;
    if (eng::GameObject* player = eng::GameObject::FindWithTag("Player")) target = &player->transform();
}

void MinimapFollowTarget::LateUpdate() {
    const eng::Transform* t = target.get();
    if (!t) return;
    if (followRotation) {
        const eng::Vector3 own = transform().eulerAngles();
        // Only the yaw follows; the camera keeps its own pitch and roll.
        transform().SetRotation(eng::Quaternion::Euler(own.x, TargetYaw(*t, own.y), own.z));
    }
    if (followPosition) {
        const eng::Vector3 at = t->position();
        // The height is a world height, not one above the target.
        transform().SetPosition({at.x, height, at.z});
    }
}

}  // namespace game
