/*
 * Start gathers the trackside positions once, so any added under the parent later are not used.
 * Update looks for a target while none is set, and LateUpdate then moves to the nearest position,
 * aims at the target and eases the zoom.
 */
#include "game/cameras/CinematicCamera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"

namespace game {

namespace {
// Depth first at every level; the parent itself is not added.
void AppendDescendants(const eng::Transform& parent, std::vector<eng::Ref<eng::Transform>>& out) {
    for (eng::Transform* child : parent.children()) {
        out.emplace_back(child);
        AppendDescendants(*child, out);
    }
}
}  // namespace

void CinematicCamera::Start() {
    cameraPositions.clear();
    if (const eng::GameObject* parent = CameraPositionsParent.get())
        AppendDescendants(parent->transform(), cameraPositions);
}

void CinematicCamera::Update() {
    if (target) return;
    if (eng::GameObject* player = eng::GameObject::FindWithTag("Player")) target = &player->transform();
}

float CinematicCamera::WantedFieldOfView(float distanceToTarget) {
    // The lens is at 30 degrees up to a distance of 30; at 60, near is 0.5 and the result 45. The
    // test for zero avoids a division by it.
    const float near = distanceToTarget > 0.0f ? std::min(30.0f / distanceToTarget, 1.0f) : 1.0f;
    return 60.0f - 30.0f * near;
}

void CinematicCamera::LateUpdate() {
    const eng::Transform* t = target.get();
    if (!t) return;
    const eng::Vector3 at = t->position();
    eng::Transform* best = nullptr;
    float bestSq = 0.0f;
    for (const eng::Ref<eng::Transform>& p : cameraPositions) {
        eng::Transform* position = p.get();
        if (!position) continue;
        const float sq = (position->position() - at).sqrMagnitude();
        // Squared lengths order the same as distances, and on a tie the earlier position wins.
        if (!best || sq < bestSq) {
            best = position;
            bestSq = sq;
        }
    }
    if (!best) return;
    closestPosition = best;
    transform().SetPosition(best->position());
    transform().LookAt(at);
    if (auto* camera = GetComponent<eng::Camera>()) {
        const float goal = WantedFieldOfView(eng::Vector3::Distance(best->position(), at));
        // The clamp stops a long frame from overshooting the goal; a 0.1 s frame closes a tenth of
        // the gap.
        camera->fieldOfView +=
            (goal - camera->fieldOfView) * eng::Mathf::Clamp01(eng::Time::unscaledDeltaTime());
    }
}

}  // namespace game
