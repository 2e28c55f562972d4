/*
 * Trails a target by placing the camera behind it after the frame's updates, easing position and
 * heading at separate rates. Snap and LateUpdate both go through Place, which takes the share of
 * the remaining way to cover, 1 being all of it.
 */
#include "content/scene/ChaseCamera.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

namespace content {

using eng::Mathf;
using eng::Quaternion;
using eng::Vector3;

void ChaseCamera::Snap() {
    Place(1.0f, 1.0f);
}

void ChaseCamera::LateUpdate() {
    float dt = eng::Time::deltaTime();
    // The exponential keeps the easing even at any frame rate: 5 per second over 0.02 s covers
    // about 0.095 of the gap. The first placement covers all of it.
    Place(placed_ ? 1.0f - std::exp(-positionEase * dt) : 1.0f,
          placed_ ? 1.0f - std::exp(-headingEase * dt) : 1.0f);
}

void ChaseCamera::Place(float positionT, float headingT) {
    eng::GameObject* t = target.get();
    if (!t) return;
    const eng::Transform& tt = t->transform();
    Vector3 f = tt.forward();
    // A truck pointing straight up or down keeps the last heading.
    if (f.x * f.x + f.z * f.z > 0.01f) {
        float want = std::atan2(f.x, f.z) * Mathf::Rad2Deg;
        // The remainder takes the short way round: from 170 to -170 the difference of -340 becomes
        // a turn of 20.
        heading_ += std::remainder(want - heading_, 360.0f) * headingT;
    }
    Quaternion yaw = Quaternion::Euler(0.0f, heading_, 0.0f);
    Vector3 focus = tt.position() + Vector3::up() * lookHeight;
    Vector3 eye = tt.position() - yaw * Vector3::forward() * distance + Vector3::up() * height;
    Vector3 at = Vector3::Lerp(transform().position(), eye, positionT);
    transform().SetPositionAndRotation(at, Quaternion::LookRotation(focus - at));
    placed_ = true;
}

}  // namespace content
