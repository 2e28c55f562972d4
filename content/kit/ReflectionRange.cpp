/*
 * Switches a reflection by the main camera's distance and side, once per LateUpdate.
 */
#include "content/kit/ReflectionRange.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/cameras/Reflection.h"

namespace content {

void ReflectionRange::LateUpdate() {
    auto* reflection = gameObject().GetComponent<game::Reflection>();
    const eng::Camera* viewer = eng::Camera::main();
    if (!reflection || !viewer) return;
    const eng::Vector3 toViewer = viewer->transform().position() - transform().position();
    // The wider reach while on stops flicker at the border: with range 60 it turns on at 60 and
    // off beyond 66.
    const float reach = reflection->enabled() ? range * 1.1f : range;
    const bool wanted =
        toViewer.sqrMagnitude() <= reach * reach && eng::Vector3::Dot(toViewer, transform().up()) > 0.0f;
    if (wanted != reflection->enabled()) reflection->SetEnabled(wanted);
}

}  // namespace content
