#pragma once
#include "engine/core/Behaviour.h"
#include "game/cameras/CameraMode.h"

namespace game {

// Marks a camera mount on a vehicle (the bonnet, the driver's seat): the player camera takes this
// object's position and rotation while the mount is selected.
class ChildCameraPosition : public eng::Behaviour {
public:
    CameraMode mode = CameraMode::Fixed;
};

}  // namespace game
