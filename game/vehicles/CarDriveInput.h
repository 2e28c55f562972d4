#pragma once

namespace game {

// What the player asks of a truck this step.
struct DriveCommands {
    float throttle = 0.0f;   // 0..1
    float brake = 0.0f;      // 0..1
    float steer = 0.0f;      // -1..1
    float handbrake = 0.0f;  // 0..1
    bool boost = false;
};

// The player's devices as a car drive reads them when nothing else drives it: keyboard and
// controller, merged with the on-screen controls of the current mobile controller type.
class CarDriveInput {
public:
    static DriveCommands Read();
};

}  // namespace game
