#pragma once
#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/vehicles/CarDriveInput.h"

namespace eng {
class GameObject;
class OnScreenStick;
}  // namespace eng

namespace game {

class UIButton;

// The car drive's own on-screen controls: one panel per mobile controller type, the current type's
// shown and the rest hidden. TouchScreen has steer-left/right buttons, Gyro steers by tilting the
// device, SteeringWheel has the on-screen wheel and Joystick an on-screen stick; each has its
// pedals (accelerate, brake, and optionally handbrake and boost). On a device without a touch screen
// every panel stays hidden and reads nothing, unless showWithoutTouchScreen is set.
class CarMobileControls : public eng::Behaviour {
public:
    static inline CarMobileControls* instance = nullptr;

    // Indexed by VehicleDriveSettings::MobileControllerType.
    std::array<eng::Ref<eng::GameObject>, 4> panels;
    // Respawn, camera and pause buttons, shown with whichever panel is: respawn asks the player's
    // vehicle (tagged "Player") to respawn, pause asks the race; camera waits for a race camera.
    eng::Ref<eng::GameObject> raceButtons;
    bool showWithoutTouchScreen = false;
    // Sideways tilt in g: below the neutral zone the truck goes straight (a phone held flat wobbles
    // a little); full lock at fullLockTilt.
    float tiltNeutralZone = 0.08f;
    float fullLockTilt = 0.45f;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;

    // This step's on-screen commands for the current type (showing its panel first, so a change of
    // type takes effect at the next step). Brake does not yet cancel throttle here.
    DriveCommands Read();

    // Steer for a sideways tilt: 0 inside the neutral zone, then rising to +-1 at full lock.
    static float TiltSteer(float tiltX, float neutralZone, float fullLock);
    bool shown() const;

private:
    struct Controls {
        eng::Ref<UIButton> accelerate, brake, handbrake, boost, steerLeft, steerRight;
        eng::Ref<eng::OnScreenStick> stick;
    };
    void ShowCurrentPanel();
    void WireRaceButtons();
    int current() const;
    std::array<Controls, 4> controls_;
};

}  // namespace game
