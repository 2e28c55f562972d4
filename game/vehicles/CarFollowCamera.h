#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace game {

// The car drive's follow camera, on the camera's object: it trails the truck along the way it is
// going, swings round smoothly, pulls back and widens a little with speed, and never sinks into the
// ground or looks through it. The top-down mode looks straight down on the truck from high above,
// the truck's heading up the screen.
class CarFollowCamera : public eng::Behaviour {
public:
    // The truck; the one tagged "Player" when empty (looked for now and then).
    eng::Ref<eng::Transform> target;
    bool topDown = false;

    float distance = 9.0f;         // m behind
    float height = 3.6f;           // m above the truck's base
    float lookHeight = 1.6f;       // m above the base it looks at
    float speedPullBack = 3.0f;    // m further back at 50 m/s
    float positionDamping = 6.0f;  // 1/s
    float headingDamping = 3.5f;   // 1/s
    float fieldOfView = 60.0f;
    float speedFieldOfView = 10.0f;  // degrees wider at 50 m/s
    float topDownHeight = 32.0f;
    float groundClearance = 0.7f;    // m kept above the ground under the camera
    float wallClearance = 0.4f;      // m kept in front of what blocks the view

    // Jumps to the place behind the target at once (after a respawn or a new target).
    void Snap();
    void LateUpdate() override;

private:
    eng::Transform* FindTarget();
    void Place(float dt, bool snap);

    float heading_ = 0.0f;  // degrees, the level direction the camera looks along
    bool placed_ = false;
    float searchIn_ = 0.0f;
};

}  // namespace game
