/*
 * Switches one camera between a fixed grid pose and the follow camera, and registers itself as the
 * race's cameras.
 */
#include "content/scene/RaceCameras.h"

#include "engine/core/Transform.h"
#include "game/vehicles/CarFollowCamera.h"

namespace content {

void RaceCameras::Awake() {
    if (!game::RaceLinks::cameras) game::RaceLinks::cameras = this;
}

// Gives up the slot only if it holds it, so destroying a second instance leaves the first
// registered.
void RaceCameras::OnDestroy() {
    if (game::RaceLinks::cameras == this) game::RaceLinks::cameras = nullptr;
}

void RaceCameras::ActivateStartingGridCamera() {
    if (game::CarFollowCamera* c = follow.get()) c->SetEnabled(false);
    transform().SetPositionAndRotation(gridPosition, gridRotation);
}

void RaceCameras::ActivatePlayerCamera() {
    if (game::CarFollowCamera* c = follow.get()) {
        c->SetEnabled(true);
        c->Snap();
    }
}

// No cinematic cameras yet: the follow camera stays.
void RaceCameras::ActivateCinematicCamera() {
    ActivatePlayerCamera();
}

}  // namespace content
