#include "game/cameras/PlayerCamera.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "game/cameras/CameraManager.h"
#include "game/cameras/TargetYaw.h"
#include "game/race/RaceManager.h"
#include "game/vehicles/InputManager.h"
#include "game/vehicles/UIButton.h"

namespace game {

using eng::Input;
using eng::Mathf;
using eng::Quaternion;
using eng::Vector3;

namespace {
constexpr float kReversing = -2.0f;     // m/s along the truck: the view turns to look back
constexpr float kSnapBackAfter = 1.0f;  // s without look input before the first-person view re-centres
constexpr float kSnapBackRate = 2.5f;   // 1/s
constexpr float kGroundProbe = 2.5f;    // m above the lens (or the sight point) the ground ray starts
constexpr float kNearest = 1.0f;        // m: a blocked view never comes closer than this to the truck

bool Moving(float axis) {
    return axis != 0.0f;
}
}  // namespace

void PlayerCamera::Start() {
    index = -1;
    if (auto* camera = GetComponent<eng::Camera>()) camera->depth = -1.0f;
    WireSwitchButtons();
}

// The on-screen switch-camera buttons of the scene step through the mounts like the switch key.
void PlayerCamera::WireSwitchButtons() {
    std::vector<UIButton*> buttons;
    eng::GameObject::FindObjectsOfType(buttons, true);
    eng::Ref<PlayerCamera> self(this);
    for (UIButton* b : buttons) {
        if (b->buttonAction != UIButton::ButtonAction::SwitchCamera) continue;
        if (auto* click = b->GetComponent<eng::Button>())
            click->onClick.AddListener([self] {
                if (PlayerCamera* camera = self.get()) {
                    ++camera->index;
                    camera->CycleCameraPositions();
                }
            });
    }
}

void PlayerCamera::AdoptTarget() {
    if (target) return;
    eng::GameObject* player = eng::GameObject::FindWithTag("Player");
    if (!player) return;
    target = &player->transform();
    rigid = player->GetComponent<eng::Rigidbody>();
    // A new truck brings its own mounts; the last one's are gone or belong to someone else.
    fixedCamPosition.clear();
    for (ChildCameraPosition* mount : player->GetComponentsInChildren<ChildCameraPosition>())
        fixedCamPosition.emplace_back(mount);
    index = -1;
    cameraMode = CameraMode::Chase;
    snap_ = true;
}

bool PlayerCamera::CameraEnabled() const {
    const auto* camera = GetComponent<eng::Camera>();
    return !camera || camera->enabled();
}

void PlayerCamera::Update() {
    AdoptTarget();
    ReadInput();
}

void PlayerCamera::ReadInput() {
    const InputManager* manager = InputManager::instance;
    if (!manager) {
        lookLeft = lookRight = lookBack = false;
        orbitX = orbitY = 0.0f;
        return;
    }
    const bool reversing = velocityDir.z <= kReversing;
    bool switchPressed = false;
    bool back = false;
    if (manager->inputDevice == InputManager::InputDevice::XboxController) {
        const XboxControllerInput& pad = manager->xboxControllerInput;
        switchPressed = Input::GetButtonDown(pad.switchCamera);
        lookLeft = Input::GetButton(pad.cameraLookLEFT);
        lookRight = Input::GetButton(pad.cameraLookRIGHT);
        back = Input::GetButton(pad.cameraLookBACK);
        orbitX = Input::GetAxis(pad.orbitXaxis);
        orbitY = Input::GetAxis(pad.orbitYaxis);
    } else {
        const KeyboardInput& keys = manager->keyboardInput;
        switchPressed = Input::GetKeyDown(keys.switchCamera);
        lookLeft = Input::GetKey(keys.cameraLookLEFT);
        lookRight = Input::GetKey(keys.cameraLookRIGHT);
        back = Input::GetKey(keys.cameraLookBACK);
        orbitX = Input::GetAxis(keys.orbitXaxis);
        orbitY = Input::GetAxis(keys.orbitYaxis);
    }
    lookBack = (lookLeft && lookRight) || back || reversing;
    // The switch belongs to the view on screen; a hidden player camera leaves it alone.
    if (switchPressed && CameraEnabled()) SwitchCameras();
}

void PlayerCamera::SwitchCameras() {
    ++index;
    CycleCameraPositions();
}

void PlayerCamera::CycleCameraPositions() {
    if (index >= static_cast<int>(fixedCamPosition.size()) || index < 0) {
        if (const eng::Transform* t = target.get())
            currentRotationAngle = TargetYaw(*t, currentRotationAngle);
        cameraMode = CameraMode::Chase;
        index = -1;
        const RaceManager* race = RaceManager::instance;
        if (race && race->raceState == RaceManager::RaceState::Replay)
            if (CameraManager* cameras = CameraManager::instance) cameras->ActivateCinematicCamera();
        return;
    }
    const ChildCameraPosition* mount = fixedCamPosition[static_cast<size_t>(index)].get();
    cameraMode =
        mount && mount->mode == CameraMode::FirstPerson ? CameraMode::FirstPerson : CameraMode::Fixed;
}

float PlayerCamera::ClampAngle(float angle, float min, float max) {
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return Mathf::Clamp(angle, min, max);
}

void PlayerCamera::LateUpdate() {
    eng::Transform* t = target.get();
    if (!t) return;
    const float dt = eng::Time::deltaTime();
    // A mount that has gone (a part torn off) leaves the chase view.
    const ChildCameraPosition* mount = nullptr;
    if (cameraMode != CameraMode::Chase) {
        if (index >= 0 && index < static_cast<int>(fixedCamPosition.size()))
            mount = fixedCamPosition[static_cast<size_t>(index)].get();
        if (!mount) {
            index = -1;
            cameraMode = CameraMode::Chase;
            fromMount_ = true;
        }
    }
    switch (cameraMode) {
        case CameraMode::Chase:
            Chase(*t, dt);
            break;
        case CameraMode::Fixed:
            Fixed(*mount);
            break;
        case CameraMode::FirstPerson:
            FirstPerson(*mount, dt);
            break;
    }
    lastTargetPosition_ = t->position();
}

void PlayerCamera::Chase(eng::Transform& t, float dt) {
    const Vector3 at = t.position();
    if ((at - lastTargetPosition_).sqrMagnitude() > snapDistance * snapDistance) snap_ = true;
    const float targetYaw = TargetYaw(t, currentRotationAngle);
    const eng::Rigidbody* body = rigid.get();
    const Vector3 velocity = body ? body->velocity() : Vector3::zero();

    wantedHeight = at.y + height;
    // Back from a mount, the height eases down from the mount's; otherwise the chase keeps its own,
    // so a lens pushed up by a slope or pulled in by a wall does not drag the chase with it.
    if (fromMount_) {
        currentHeight = transform().position().y;
        fromMount_ = false;
    }
    if (!lookLeft && !lookRight && !lookBack) wantedRotationAngle = targetYaw;
    float wantedDistance = distance;
    if (distanceBasedOnVelocity) wantedDistance += velocity.magnitude() * distanceMultiplier;

    if (snap_) {
        currentRotationAngle = wantedRotationAngle;
        currentHeight = wantedHeight;
        currentDistance = wantedDistance;
        clear_ = -1.0f;
    } else {
        float turn = Mathf::DeltaAngle(currentRotationAngle, wantedRotationAngle) *
                     Mathf::Clamp01(rotationDamping * dt);
        if (maxTurnSpeed > 0.0f) turn = Mathf::Clamp(turn, -maxTurnSpeed * dt, maxTurnSpeed * dt);
        currentRotationAngle += turn;
        currentHeight = Mathf::Lerp(currentHeight, wantedHeight, heightDamping * dt);
        currentDistance = Mathf::Lerp(currentDistance, wantedDistance, distanceZoomSpeed * dt);
    }
    currentRotationAngle = Mathf::Repeat(currentRotationAngle, 360.0f);
    currentRotation = Quaternion::Euler(0.0f, currentRotationAngle, 0.0f);
    velocityDir = t.InverseTransformDirection(velocity);

    if (lookLeft) wantedRotationAngle = targetYaw - 90.0f;
    if (lookRight) wantedRotationAngle = targetYaw + 90.0f;
    if (lookBack) wantedRotationAngle = targetYaw + 180.0f;

    wantedPosition =
        Vector3{at.x, currentHeight, at.z} - currentRotation * Vector3::forward() * currentDistance;
    const Vector3 look = at + Vector3::up() * lookAtHeight;
    // Out of sight (another view is on), the lens needs no clear view.
    const bool shown = CameraEnabled();
    if (!shown) clear_ = -1.0f;
    const Vector3 place = avoidObstacles && shown ? KeepClear(look, wantedPosition, dt) : wantedPosition;
    transform().SetPosition(place);
    transform().LookAt(look);
    snap_ = false;
}

// The lens above the ground under it, then nothing solid between it and the truck: pulled in at
// once when something comes between, let back out gently when the view is free again.
Vector3 PlayerCamera::KeepClear(Vector3 look, Vector3 wanted, float dt) {
    eng::RaycastHit hit;
    auto lift = [&](Vector3& p) {
        const Vector3 from{p.x, std::max(p.y, look.y) + kGroundProbe, p.z};
        if (eng::Physics::Raycast(from, Vector3::down(), hit, from.y - p.y + groundClearance + 50.0f,
                                  obstacleMask, eng::QueryTriggerInteraction::Ignore))
            p.y = std::max(p.y, hit.point.y + groundClearance);
    };
    Vector3 p = wanted;
    lift(p);
    const Vector3 toLens = p - look;
    const float length = toLens.magnitude();
    if (length < 1e-3f) return p;
    const Vector3 dir = toLens / length;
    float allowed = length;
    if (eng::Physics::SphereCast(look, obstacleRadius, dir, hit, length, obstacleMask,
                                 eng::QueryTriggerInteraction::Ignore))
        allowed = std::max(hit.distance - 0.05f, std::min(kNearest, length));
    const float ease = Mathf::Clamp01(pullOutSpeed * dt);
    if (allowed >= length) {
        if (clear_ >= 0.0f) {
            clear_ += (length - clear_) * ease;
            if (clear_ >= length - 0.02f) clear_ = -1.0f;
        }
    } else if (clear_ < 0.0f || allowed < clear_) {
        clear_ = allowed;
    } else {
        clear_ += (allowed - clear_) * ease;
    }
    if (clear_ < 0.0f) return p;
    p = look + dir * std::min(clear_, length);
    // Only the ground right under the pulled-in lens now: a roof over it must not lift it back
    // out of sight.
    if (eng::Physics::Raycast(p, Vector3::down(), hit, groundClearance, obstacleMask,
                              eng::QueryTriggerInteraction::Ignore))
        p.y = hit.point.y + groundClearance;
    return p;
}

void PlayerCamera::Fixed(const ChildCameraPosition& mount) {
    const eng::Transform& m = mount.transform();
    transform().SetPositionAndRotation(m.position(), m.rotation());
    fromMount_ = true;
}

void PlayerCamera::FirstPerson(const ChildCameraPosition& mount, float dt) {
    if (allowOrbit) {
        x += orbitX * xSpeed * dt;
        y -= orbitY * ySpeed * dt;
    }
    if (Moving(orbitX) || Moving(orbitY)) {
        autoSnapTimer = 0.0f;
    } else {
        autoSnapTimer += dt;
        if (autoSnapTimer >= kSnapBackAfter && autoSnapRotation) {
            const float f = Mathf::Clamp01(kSnapBackRate * dt);
            x = Mathf::Lerp(x, 0.0f, f);
            y = Mathf::Lerp(y, 0.0f, f);
        }
    }
    x = ClampAngle(x, xMinLimit, xMaxLimit);
    y = ClampAngle(y, yMinLimit, yMaxLimit);
    const eng::Transform& m = mount.transform();
    transform().SetPositionAndRotation(m.position(), m.rotation() * Quaternion::Euler(y, x, 0.0f));
    fromMount_ = true;
}

}  // namespace game
