#pragma once

namespace game {
class PlayerCamera;
}

namespace content {

class TrackInfo;

// The race cameras of a track: the grid view (the scene's main camera where the track put it), the
// player camera behind the player's truck, the trackside cinematic camera on the track's camera
// points, the minimap in a screen corner, and the camera manager that switches them.
struct RaceCameraRig {
    static game::PlayerCamera* Build(TrackInfo& info);  // the chase camera, to fit it to the vehicle
};

}  // namespace content
