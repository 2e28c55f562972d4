/*
 * Each late update looks for the first spot in the list whose radius holds the target. If there is
 * one, the camera stands at its eye and looks one up vector above the target's position; with no
 * spot, or no target, the view is left to the follow camera.
 */
#include "content/scene/TracksideCamera.h"

#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "game/vehicles/CarFollowCamera.h"

namespace content {

using eng::Vector3;

void TracksideCamera::LateUpdate() {
    const eng::Transform* t = target.get();
    int spot = -1;
    if (t)
        for (size_t i = 0; i < spots.size() && spot < 0; ++i)
            if (Vector3::Distance(t->position(), spots[i].centre) < spots[i].radius)
                spot = static_cast<int>(i);
    if (spot < 0) {
        // Back behind the truck at once: easing in from the roadside would swing through the scenery.
        if (active_ >= 0)
            if (game::CarFollowCamera* f = follow.get()) {
                // Reached only on the update that leaves a spot, since active_ is reset just
                // below.
                f->Snap();
                f->LateUpdate();
            }
        active_ = -1;
        return;
    }
    active_ = spot;
    const Vector3 eye = spots[static_cast<size_t>(spot)].eye;
    transform().SetPositionAndRotation(eye,
                                       eng::Quaternion::LookRotation(t->position() + Vector3::up() - eye));
    if (auto* camera = GetComponent<eng::Camera>()) camera->fieldOfView = fieldOfView;
}

}  // namespace content
