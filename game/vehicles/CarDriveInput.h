#pragma once

namespace game {

struct KeyboardInput;
struct XboxControllerInput;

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
    // Keyboard or controller as the input manager names them (its current device), else both with
    // their usual names; then the on-screen controls (any on-screen steer overrides the keys).
    // Brake wins over throttle.
    static DriveCommands Read();

    // One device's reading. Throttle is 1 with auto-acceleration; the keyboard's down direction
    // brakes; the controller's B is the handbrake; the nitro control boosts.
    static DriveCommands Keyboard(const KeyboardInput& keys, bool autoAcceleration);
    static DriveCommands Controller(const XboxControllerInput& pad, bool autoAcceleration);
    // The player's "AutoAcceleration" setting.
    static bool AutoAcceleration();
};

}  // namespace game
