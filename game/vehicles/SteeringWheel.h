#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace eng {
class EventTrigger;
class Image;
class RectTransform;
struct PointerEventData;
}  // namespace eng

namespace game {

// An on-screen steering wheel turned with a finger. It publishes its turn as `input` (-1..1) for the
// truck controllers, and springs back to centre a fixed step per frame once let go.
class steeringWheel : public eng::Behaviour {
public:
    static inline float input = 0.0f;

    // Found on this object before the first frame.
    eng::Ref<eng::Image> wheelImage;
    eng::Ref<eng::RectTransform> wheelRect;
    eng::Ref<eng::EventTrigger> wheelEvents;

    eng::Vector2 steeringWheelCenter;
    eng::Vector2 steeringWheelTouchPos;
    float steeringWheelAngle = 0.0f;  // degrees, positive to the right
    float steeringWheelTempAngle = 0.0f;
    float steeringWheelNewAngle = 0.0f;
    bool steeringWheelPressed = false;
    float steeringWheelMaximumsteerAngle = 60.0f;
    float steeringWheelResetPosSpeed = 20.0f;  // degrees per frame
    float steeringWheelCenterDeadZoneRadius = 5.0f;

    void Start() override;
    void Update() override;

    void PressEvent(eng::PointerEventData& e);
    void DragEvent(eng::PointerEventData& e);
    void ReleaseEvent(eng::PointerEventData& e);

    // Angle over the maximum, to the nearest hundredth (halves to even); 0 when the maximum is not
    // positive, so a badly set wheel never steers with NaN.
    static float InputFor(float angle, float maximumAngle);

protected:
    void OnDisable() override;

private:
    float AngleFromUp(eng::Vector2 touch) const;
    bool registered_ = false;
};

}  // namespace game
