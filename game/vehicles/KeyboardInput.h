#pragma once
#include <string>

#include "engine/input/KeyCode.h"

namespace game {

// The keyboard's driving and camera controls: names of configured input axes, and key codes.
struct KeyboardInput {
    std::string verticalAxis = "Vertical";      // up throttles, down brakes
    std::string horizontalAxis = "Horizontal";  // steer
    std::string handbrakeAxis = "Jump";
    eng::KeyCode nitroKey = eng::KeyCode::LeftShift;  // nitro while held
    eng::KeyCode respawnKey = eng::KeyCode::Return;   // once per press
    eng::KeyCode pauseKey = eng::KeyCode::Escape;     // once per press
    eng::KeyCode switchCamera = eng::KeyCode::V;
    eng::KeyCode cameraLookLEFT = eng::KeyCode::Q;
    eng::KeyCode cameraLookRIGHT = eng::KeyCode::E;
    eng::KeyCode cameraLookBACK = eng::KeyCode::C;
    std::string orbitYaxis = "Mouse Y";
    std::string orbitXaxis = "Mouse X";
};

}  // namespace game
