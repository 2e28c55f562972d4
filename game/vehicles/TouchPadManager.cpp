/*
 * Turns pointer drags into movement of a target object. The drag events set the flag, restart the
 * tracking and pause the orbit camera, while FixedUpdate polls the pointer and applies its travel
 * since the previous physics step. lastMousePosition carries that state from step to step.
 */
#include "game/vehicles/TouchPadManager.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/PointerEventData.h"

namespace game {

using eng::Vector2;

Vector2 TouchPadManager::PointerPosition() {
    if (eng::Input::touchCount() > 0) return eng::Input::GetTouch(0).position;
    const eng::Vector3 mouse = eng::Input::mousePosition();
    return {mouse.x, mouse.y};
}

// Null when the reference is empty or its component does not implement the interface, so callers
// test the result.
TouchPadManager::OrbitCamera* TouchPadManager::Orbit() const {
    return dynamic_cast<OrbitCamera*>(orbitCamera.get());
}

void TouchPadManager::Start() {
    ResetMousePosition();
}

void TouchPadManager::ResetMousePosition() {
    currentMousePosition = lastMousePosition = PointerPosition();
    mouseDeltaPosition = {};
}

void TouchPadManager::TouchpadActivate() {
    ResetMousePosition();
    istouchpadactive = true;
}

void TouchPadManager::TouchpadDeactivate() {
    istouchpadactive = false;
}

void TouchPadManager::OnBeginDrag(eng::PointerEventData& e) {
    startPoint = track = e.position;
    if (OrbitCamera* orbit = Orbit()) orbit->SetOrbiting(false);
    // Without this the first step would count the pointer's whole travel since the previous drag.
    ResetMousePosition();
}

void TouchPadManager::OnDrag(eng::PointerEventData&) {
    isDragging = true;
}

void TouchPadManager::OnEndDrag(eng::PointerEventData&) {
    if (OrbitCamera* orbit = Orbit()) {
        orbit->StopAndReset();
        orbit->SetOrbiting(true);
    }
    isDragging = false;
}

void TouchPadManager::FixedUpdate() {
    if (!isDragging) return;
    currentMousePosition = PointerPosition();
    mouseDeltaPosition = currentMousePosition - lastMousePosition;
    eng::GameObject* target = targetObject.get();
    if (toMove && target) {
        // With speed 0.1 and both axes on, a drag of (30, -10) pixels gives 3 - 1 = 2 units.
        const float along = (horizontal ? speed * mouseDeltaPosition.x : 0.0f) +
                            (vertical ? speed * mouseDeltaPosition.y : 0.0f);
        if (movementY) target->transform().Translate({0.0f, along, 0.0f});
        if (movementZ) target->transform().Translate({0.0f, 0.0f, along});
    }
    lastMousePosition = currentMousePosition;
}

}  // namespace game
