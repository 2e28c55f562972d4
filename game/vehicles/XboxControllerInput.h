#pragma once
#include <string>

namespace game {

// The game controller's driving and camera controls, each the name of a configured axis or button.
struct XboxControllerInput {
    std::string verticalAxis = "RT";                      // throttle
    std::string negativeVerticalAxis = "LT";              // brake
    std::string horizontalAxis = "LeftAnalogHorizontal";  // steer
    std::string handbrakeButton = "B";                    // while held
    std::string nitroButton = "A";                        // while held
    std::string respawnButton = "Y";                      // every frame it is held
    std::string pauseButton = "Start";                    // on press
    std::string switchCamera = "Back";
    std::string cameraLookLEFT = "LB";
    std::string cameraLookRIGHT = "RB";
    std::string cameraLookBACK = "RightAnalogueClick";
    std::string orbitYaxis = "RightAnalogVertical";
    std::string orbitXaxis = "RightAnalogHorizontal";
};

}  // namespace game
