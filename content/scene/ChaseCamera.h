#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
}

namespace content {

// A plain camera that trails a truck on the test site: behind it along its level heading, eased so
// turns swing the view round rather than snapping it.
class ChaseCamera : public eng::Behaviour {
public:
    eng::Ref<eng::GameObject> target;
    float distance = 9.0f;
    float height = 3.6f;
    float lookHeight = 1.6f;
    float positionEase = 5.0f;  // per second
    float headingEase = 3.0f;

    // Puts the camera at its place behind the target at once.
    void Snap();
    void LateUpdate() override;

private:
    void Place(float positionT, float headingT);
    float heading_ = 0.0f;  // degrees, the level direction the camera looks along
    bool placed_ = false;
};

}  // namespace content
