#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/race/RaceLinks.h"

namespace game {
class CarFollowCamera;
}

namespace content {

// The race's cameras until the race has its own: on the main camera, the starting-grid view until
// the countdown, then the follow camera on the player's truck.
class RaceCameras : public eng::Behaviour, public game::RaceLinks::Cameras {
public:
    eng::Vector3 gridPosition;
    eng::Quaternion gridRotation;
    eng::Ref<game::CarFollowCamera> follow;

    void Awake() override;
    void OnDestroy() override;
    void ActivateStartingGridCamera() override;
    void ActivatePlayerCamera() override;
    void ActivateCinematicCamera() override;
};

}  // namespace content
