/*
 * Places the camera once a frame, in LateUpdate. Place finds the target, eases the heading, builds
 * a goal from heading and speed, eases the position towards it, and only then corrects for ground
 * and obstacles. The eased pose is the start of the next frame's easing; when placed_ is false as
 * LateUpdate begins, that frame jumps to the goal instead.
 */
#include "game/vehicles/CarFollowCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"

namespace game {

using eng::Quaternion;
using eng::Vector3;

namespace {
constexpr float kSearchEvery = 0.5f;       // s between looks for the player's truck
constexpr float kTurnWithMotion = 3.0f;    // m/s: faster than this, the camera follows the motion
constexpr float kFastSpeed = 50.0f;        // m/s at which the pull-back and widening are full
constexpr float kGroundProbe = 4.0f;       // m above the camera the ground ray starts (below any bridge)
const uint32_t kGroundMask = 1u << eng::LayerMask::Ground;

// The share of the remaining gap to close in dt. Two half steps leave the same gap as one whole
// step, so the motion does not depend on frame rate: rate 6 over 0.02 s closes about 11%.
float Ease(float rate, float dt) { return 1.0f - std::exp(-rate * dt); }

// Turns the shorter way: from 350 to 10 the raw -340 becomes +20, so halfway is 360. The result is
// not wrapped; fmod copes with that on the next call.
float LerpAngle(float from, float to, float t) {
    float delta = std::fmod(to - from, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    if (delta < -180.0f) delta += 360.0f;
    return from + delta * t;
}
}  // namespace

eng::Transform* CarFollowCamera::FindTarget() {
    if (eng::Transform* t = target.get()) return t;
    // Unscaled time, so the search goes on while the game's time is stopped.
    searchIn_ -= eng::Time::unscaledDeltaTime();
    if (searchIn_ > 0.0f) return nullptr;
    searchIn_ = kSearchEvery;
    if (eng::GameObject* player = eng::GameObject::FindWithTag("Player")) {
        target = &player->transform();
        placed_ = false;
    }
    return target.get();
}

void CarFollowCamera::Snap() { placed_ = false; }

void CarFollowCamera::LateUpdate() { Place(eng::Time::deltaTime(), !placed_); }

void CarFollowCamera::Place(float dt, bool snap) {
    eng::Transform* t = FindTarget();
    // Without a target the pose and a pending snap are left as they are.
    if (!t) return;
    const eng::Rigidbody* body = t->gameObject().GetComponent<eng::Rigidbody>();
    const Vector3 velocity = body ? body->velocity() : Vector3::zero();
    const Vector3 flat{velocity.x, 0.0f, velocity.z};
    const float speed = flat.magnitude();

    // Along the motion when moving forwards, else along the truck's nose.
    const Vector3 nose = t->forward();
    Vector3 along{nose.x, 0.0f, nose.z};
    // The dot product keeps a reversing truck from swinging the camera round to its front.
    if (speed > kTurnWithMotion && Vector3::Dot(flat, along) > 0.0f) along = flat;
    // A nose pointing straight up or down has no level direction, so the old heading stays.
    const float wanted = along.sqrMagnitude() > 1e-6f ? std::atan2(along.x, along.z) * eng::Mathf::Rad2Deg : heading_;
    heading_ = snap ? wanted : LerpAngle(heading_, wanted, Ease(headingDamping, dt));
    const Quaternion yaw = Quaternion::Euler(0.0f, heading_, 0.0f);

    // At 25 m/s this is 0.5: with the default settings 10.5 m back and a 65 degree view.
    const float fast = std::clamp(speed / kFastSpeed, 0.0f, 1.0f);
    const Vector3 look = t->position() + Vector3::up() * lookHeight;
    Vector3 goal;
    Quaternion facing;
    if (topDown) {
        goal = t->position() + Vector3::up() * topDownHeight;
        // The heading serves as the up direction, since world up is parallel to the line of sight
        // here.
        facing = Quaternion::LookRotation(Vector3::down(), yaw * Vector3::forward());
    } else {
        const float back = distance + speedPullBack * fast;
        goal = t->position() + Vector3::up() * height - yaw * Vector3::forward() * back;
    }
    Vector3 position = snap ? goal : Vector3::Lerp(transform().position(), goal, Ease(positionDamping, dt));

    if (!topDown) {
        // The lens above the ground, then nothing solid between it and the truck.
        eng::RaycastHit hit;
        // Starting above the lens finds ground that is already up to 4 m over it; the lens is only
        // ever raised.
        if (eng::Physics::Raycast(position + Vector3::up() * kGroundProbe, Vector3::down(), hit,
                                  kGroundProbe + 10.0f, kGroundMask))
            position.y = std::max(position.y, hit.point.y + groundClearance);
        const Vector3 toCamera = position - look;
        const float reach = toCamera.magnitude();
        // Cast from the truck outwards, after the lift, which moves the line of sight. The length
        // test avoids dividing by zero, and the camera stays at least 0.5 m from the look point.
        if (reach > 1e-3f && eng::Physics::Raycast(look, toCamera / reach, hit, reach, kGroundMask))
            position = look + toCamera / reach * std::max(hit.distance - wallClearance, 0.5f);
        facing = Quaternion::LookRotation(look + nose * 2.0f - position);
    }
    transform().SetPositionAndRotation(position, facing);
    if (auto* camera = GetComponent<eng::Camera>()) camera->fieldOfView = fieldOfView + speedFieldOfView * fast;
    placed_ = true;
}

}  // namespace game
