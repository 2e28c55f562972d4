#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
}

namespace game {

class LightDrive;
class Motorbike_Controller;

// Sits on the player's vehicle and turns the keyboard, the controller or the on-screen controls
// into the drive's commands every frame, and asks the race for a pause or a respawn. A truck with a
// car drive reads the player's devices itself; for it this gives only pause and respawn.
class PlayerControl : public eng::Behaviour {
public:
    enum class InputTypes { Desktop = 0, Mobile = 1, Automatic = 2 };
    enum class MobileSteerType { TiltToSteer = 0, TouchSteer = 1 };

    // The race manager's entries, set while a race manager is in the scene and empty otherwise
    // (then pause and respawn requests are ignored). Respawn puts the vehicle back on the route at
    // its last passed node, ignoring collisions for 0.1 s.
    static inline std::function<void(eng::GameObject& vehicle)> raceManagerRespawn;
    static inline std::function<void()> raceManagerPause;

    // Automatic takes the on-screen controls on a device with a touch screen and the keyboard or
    // controller otherwise; on a device with both, whichever the player touched last.
    InputTypes inputType = InputTypes::Automatic;
    eng::Ref<LightDrive> lightDrive;  // found on this object when created; may be absent
    // Found the same way; it takes brake, steer, throttle and nitro (a motorbike has no handbrake).
    eng::Ref<Motorbike_Controller> motorbike;
    MobileSteerType mobileSteerType = MobileSteerType::TouchSteer;
    bool autoAcceleration = false;
    // Off while the opponent driver has the vehicle: pause and respawn still work, the drive's
    // inputs are the driver's alone.
    bool drivesVehicle = true;

    void Awake() override;
    void Start() override;
    void Update() override;

    // The one place player commands reach the vehicle. Brake wins: any brake cancels the throttle.
    void SendInputs(float throttle, float brake, float steer, float handbrake, bool nitro);
    // Asks the race manager to put the vehicle back on the route; nothing without one.
    void Respawn();
    // Whether this frame takes the on-screen reading.
    bool UsesMobileReading() const;

private:
    void DesktopReading();
    void MobileReading();
    void FollowAutomaticDevice();
    bool automaticDesktop_ = true;
};

}  // namespace game
