/*
 * Turns finger movement around the wheel's centre into a steering value shared through a static
 * field. The pointer handlers only record the touch and whether the wheel is held; Update does the
 * turning, the spring back, the picture and the published input. Start connects the handlers to
 * the object's event trigger.
 */
#include "game/vehicles/SteeringWheel.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace game {

using eng::Mathf;
using eng::Vector2;

void steeringWheel::Start() {
    wheelRect = GetComponent<eng::RectTransform>();
    wheelImage = GetComponent<eng::Image>();
    eng::EventTrigger* events = GetComponent<eng::EventTrigger>();
    if (!events) events = gameObject().AddComponent<eng::EventTrigger>();
    wheelEvents = events;
    // Listeners are added once only, so a repeated Start doesn't make each event arrive twice.
    if (registered_) return;
    registered_ = true;
    // The listeners hold a reference that is checked on each event, not a bare this, so an event
    // arriving after the wheel is gone does nothing.
    eng::Ref<steeringWheel> self(this);
    auto forward = [self](void (steeringWheel::*handler)(eng::PointerEventData&)) {
        return [self, handler](eng::PointerEventData& e) {
            if (auto* w = self.get()) (w->*handler)(e);
        };
    };
    events->AddListener(eng::EventTriggerType::PointerDown, forward(&steeringWheel::PressEvent));
    events->AddListener(eng::EventTriggerType::Drag, forward(&steeringWheel::DragEvent));
    events->AddListener(eng::EventTriggerType::EndDrag, forward(&steeringWheel::ReleaseEvent));
    // A tap that never becomes a drag ends with the finger's release; without this the wheel would
    // stay held at its angle after a tap.
    events->AddListener(eng::EventTriggerType::PointerUp, forward(&steeringWheel::ReleaseEvent));
}

// The angle tells how far the touch is from straight up but not on which side; Update takes the
// side from x.
float steeringWheel::AngleFromUp(Vector2 touch) const {
    return Vector2::Angle(Vector2::up(), touch - steeringWheelCenter);
}

void steeringWheel::Update() {
    eng::RectTransform* rect = wheelRect.get();
    if (!rect) return;
    const eng::Vector3 centre = rect->transform().position();
    steeringWheelCenter = {centre.x, centre.y};

    const float maximum = steeringWheelMaximumsteerAngle;
    bool snapped = false;
    if (steeringWheelPressed) {
        steeringWheelNewAngle = AngleFromUp(steeringWheelTouchPos);
        if (Vector2::Distance(steeringWheelTouchPos, steeringWheelCenter) >
            steeringWheelCenterDeadZoneRadius) {
            const float change = steeringWheelNewAngle - steeringWheelTempAngle;
            // On the right a growing angle turns the wheel right, on the left a shrinking one
            // does. Going from 10 to 30 degrees on the right adds 20, and so does going from 30 to
            // 10 on the left.
            steeringWheelAngle += steeringWheelTouchPos.x > steeringWheelCenter.x ? change : -change;
        }
        steeringWheelAngle = maximum > 0.0f ? Mathf::Clamp(steeringWheelAngle, -maximum, maximum) : 0.0f;
        // Updated even in the dead zone or at the stop. Movement there is not saved up, so a
        // finger turning back from the limit moves the wheel at once.
        steeringWheelTempAngle = steeringWheelNewAngle;
    } else if (!Mathf::Approximately(steeringWheelAngle, 0.0f)) {
        // A remainder smaller than one step goes straight to 0, or the wheel would swing past
        // centre and back. With a step of 20, 50 goes to 30, 10, then 0.
        if (Mathf::Abs(steeringWheelAngle) < steeringWheelResetPosSpeed) {
            steeringWheelAngle = 0.0f;
            snapped = true;  // the picture catches up next frame; the steering reads 0 at once
        } else {
            steeringWheelAngle -= Mathf::Sign(steeringWheelAngle) * steeringWheelResetPosSpeed;
        }
    }
    if (!snapped) rect->transform().SetLocalEulerAngles({0.0f, 0.0f, -steeringWheelAngle});
    input = InputFor(steeringWheelAngle, maximum);
}

float steeringWheel::InputFor(float angle, float maximumAngle) {
    if (!(maximumAngle > 0.0f)) return 0.0f;
    // An angle of 20 with a maximum of 60 gives 33.33, rounded to 33, so 0.33.
    return Mathf::Round(angle / maximumAngle * 100.0f) / 100.0f;
}

void steeringWheel::PressEvent(eng::PointerEventData& e) {
    e.Use();
    // The grip's angle is measured from where the wheel is now, not where it was last frame.
    if (const eng::RectTransform* rect = wheelRect.get()) {
        const eng::Vector3 centre = rect->transform().position();
        steeringWheelCenter = {centre.x, centre.y};
    }
    steeringWheelPressed = true;
    steeringWheelTouchPos = e.position;
    // Measured from the touch itself, so the first Update after a still press sees no change and
    // the wheel doesn't jump to the finger.
    steeringWheelTempAngle = AngleFromUp(e.position);
}

void steeringWheel::DragEvent(eng::PointerEventData& e) {
    e.Use();
    steeringWheelTouchPos = e.position;
}

void steeringWheel::ReleaseEvent(eng::PointerEventData&) {
    // May run twice for one drag, from EndDrag and PointerUp; clearing the flag again changes
    // nothing.
    steeringWheelPressed = false;
}

void steeringWheel::OnDisable() {
    steeringWheelPressed = false;
    // The value is static and outlives the wheel's updates, so without this the last turn would
    // stay published while the wheel is disabled.
    input = 0.0f;
}

}  // namespace game
