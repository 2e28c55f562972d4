#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/cameras/CameraMode.h"
#include "game/cameras/ChildCameraPosition.h"

namespace eng {
class Rigidbody;
}

namespace game {

// The race's own view of the player's truck, on a camera's object: the chase view behind it (height
// and heading eased, pulled back with speed, looking left, right or back on request and when
// reversing), the truck's fixed mounts, and first-person mounts the player can look around from.
// The chase view keeps its lens out of the ground and behind no wall.
class PlayerCamera : public eng::Behaviour {
public:
    CameraMode cameraMode = CameraMode::Chase;
    eng::Ref<eng::Transform> target;  // the "Player" object when empty
    eng::Ref<eng::Rigidbody> rigid;

    float distance = 5.0f;
    float height = 1.5f;
    float lookAtHeight = 0.5f;
    float heightDamping = 5.0f;
    float rotationDamping = 2.5f;
    float distanceZoomSpeed = 5.0f;
    float distanceMultiplier = 0.05f;
    bool distanceBasedOnVelocity = true;

    float currentDistance = 0.0f, wantedRotationAngle = 0.0f, wantedHeight = 0.0f,
          currentRotationAngle = 0.0f, currentHeight = 0.0f;
    eng::Quaternion currentRotation;
    eng::Vector3 wantedPosition, velocityDir;

    bool lookLeft = false, lookRight = false, lookBack = false;

    float xSpeed = 100.0f, ySpeed = 100.0f;
    float xMinLimit = -60.0f, xMaxLimit = 60.0f;
    float yMinLimit = -20.0f, yMaxLimit = 30.0f;
    float x = 0.0f, y = 0.0f;
    bool allowOrbit = true;
    bool autoSnapRotation = true;
    float orbitX = 0.0f, orbitY = 0.0f;
    float autoSnapTimer = 0.0f;

    std::vector<eng::Ref<ChildCameraPosition>> fixedCamPosition;
    int index = -1;

    // Keeping the chase lens clear of the scenery, applied after the easing above.
    bool avoidObstacles = true;
    uint32_t obstacleMask = 1u << eng::LayerMask::Ground;  // what the lens may not enter
    float obstacleRadius = 0.3f;                           // m, the lens' size for the sight test
    float groundClearance = 0.5f;                          // m kept above the ground under the lens
    float pullOutSpeed = 2.0f;   // 1/s: in at once when something blocks the view, back out eased
    float snapDistance = 25.0f;  // m the truck moves in one frame that count as a jump (a respawn)
    // Degrees per second the chase view may swing round at most; 0 leaves the easing alone. A truck
    // spinning out after a hard landing would otherwise whip the view round with it.
    float maxTurnSpeed = 0.0f;

    void Start() override;
    void Update() override;
    void LateUpdate() override;

    // The switch control: the next mount point, or back to the chase view after the last one.
    void SwitchCameras();
    // Takes the view `index` now names (call after changing index).
    void CycleCameraPositions();
    static float ClampAngle(float angle, float min, float max);

    // Jumps the chase view straight to where it wants to be on its next frame.
    void Snap() { snap_ = true; }

private:
    void AdoptTarget();
    void ReadInput();
    void Chase(eng::Transform& t, float dt);
    void Fixed(const ChildCameraPosition& mount);
    void FirstPerson(const ChildCameraPosition& mount, float dt);
    eng::Vector3 KeepClear(eng::Vector3 look, eng::Vector3 wanted, float dt);
    bool CameraEnabled() const;
    void WireSwitchButtons();

    bool snap_ = true;
    bool fromMount_ = false;  // the last frame showed a mount: the height eases down from there
    float clear_ = -1.0f;     // m of sight kept while pulled in; below 0 when nothing is in the way
    eng::Vector3 lastTargetPosition_;
};

}  // namespace game
