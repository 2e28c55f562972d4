/*
 * Moves its object by elapsed time along two closed splines. SetPath must supply both paths before
 * any pose is applied; until then Apply leaves the object alone, though time still accumulates.
 */
#include "content/gallery/Flyover.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace content {

using eng::Vector3;

void Flyover::SetPath(std::vector<Vector3> eyes, std::vector<Vector3> targets) {
    eyes_ = ClosedSpline(std::move(eyes));
    targets_ = ClosedSpline(std::move(targets));
}

void Flyover::PoseAt(float seconds, Vector3& eye, Vector3& target) const {
    // Both paths use the same lap fraction, so they wrap together whatever their lengths. With
    // 40-second laps, 50 seconds gives 0.25; a lap time of zero or less holds the start.
    float f = lapSeconds > 0.0f ? std::fmod(seconds / lapSeconds, 1.0f) : 0.0f;
    eye = eyes_.PointAt(f * eyes_.length());
    target = targets_.PointAt(f * targets_.length());
}

void Flyover::Start() { Apply(); }

void Flyover::LateUpdate() {
    elapsed_ += eng::Time::deltaTime();
    Apply();
}

void Flyover::Apply() {
    if (!eyes_.valid() || !targets_.valid()) return;
    Vector3 eye, target;
    PoseAt(elapsed_, eye, target);
    transform().SetPositionAndRotation(eye, eng::Quaternion::LookRotation(target - eye));
}

}  // namespace content
