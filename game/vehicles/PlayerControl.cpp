/*
 * Reads the player's current device once a frame and passes the result to whichever drive the
 * vehicle carries. Update first settles which device is in use, then runs either the desktop or
 * the mobile reading, and both end in SendInputs. All of it depends on the InputManager instance,
 * which holds the bindings and buttons. Pause and respawn go out through the static race manager
 * callbacks instead, so they don't depend on the drive.
 */
#include "game/vehicles/PlayerControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/store/PreferenceStore.h"
#include "game/vehicles/CarDriveInput.h"
#include "game/vehicles/InputManager.h"
#include "game/vehicles/LightDrive.h"
#include "game/vehicles/MobileControlManager.h"
#include "game/vehicles/Motorbike_Controller.h"
#include "game/vehicles/UIButton.h"

namespace game {

using eng::Input;

namespace {

bool TouchBeganThisFrame() {
    // Touches made out of mouse input don't count, or a click would switch a desktop player to the
    // on-screen controls.
    if (Input::touchesFromMouse()) return false;
    for (int i = 0; i < Input::touchCount(); ++i)
        if (Input::GetTouch(i).phase == eng::TouchPhase::Began) return true;
    return false;
}

float Value(const eng::Ref<UIButton>& b) {
    const UIButton* button = b.get();
    return button ? button->inputValue : 0.0f;
}

}  // namespace

void PlayerControl::Awake() {
    lightDrive = GetComponent<LightDrive>();
    motorbike = GetComponent<Motorbike_Controller>();
}

void PlayerControl::Start() {
    if (!InputManager::instance) {
        eng::Log::Warning(
            "No Input Manager Found! Please Create an Input Manager by going to "
            "Window/VantorSuite/RaceComponents");
        // Without a manager there are no bindings to read, so the component turns itself off after
        // one warning.
        SetEnabled(false);
        return;
    }
    // Only the exact text "True" turns this on; a different text turns it off, whatever the field
    // held before.
    autoAcceleration = eng::PreferenceStore::GetString("AutoAcceleration") == "True";
    automaticDesktop_ = !Input::touchScreenPresent();
    if (inputType != InputTypes::Desktop)
        if (MobileControlManager* mobile = MobileControlManager::instance) mobile->UpdateControls(*this);
}

void PlayerControl::Update() {
    if (!InputManager::instance) return;
    // Runs before the choice below, so the touch or key that changes the device is already read
    // with the new one in the same frame.
    FollowAutomaticDevice();
    if (UsesMobileReading())
        MobileReading();
    else
        DesktopReading();
}

bool PlayerControl::UsesMobileReading() const {
    switch (inputType) {
        case InputTypes::Desktop:
            return false;
        case InputTypes::Mobile:
            return true;
        case InputTypes::Automatic:
            return !automaticDesktop_;
    }
    // Reached only by a value outside the enum, which is then read as desktop.
    return false;
}

// Keeps the last device used: a frame with no new touch, key or controller activity leaves the
// flag as it was. A new touch is tested first, so it wins over a key pressed in the same frame.
void PlayerControl::FollowAutomaticDevice() {
    if (!Input::touchScreenPresent()) {
        automaticDesktop_ = true;
    } else if (TouchBeganThisFrame()) {
        automaticDesktop_ = false;
    } else if (Input::anyKeyDown() || InputManager::ControllerActivityDetected()) {
        automaticDesktop_ = true;
    }
}

void PlayerControl::DesktopReading() {
    const InputManager& manager = *InputManager::instance;
    if (manager.inputDevice == InputManager::InputDevice::XboxController) {
        const XboxControllerInput& pad = manager.xboxControllerInput;
        const DriveCommands d = CarDriveInput::Controller(pad, autoAcceleration);
        SendInputs(d.throttle, d.brake, d.steer, d.handbrake, d.boost);
        // The callback is tested first because calling an empty std::function throws.
        if (Input::GetButtonDown(pad.pauseButton) && raceManagerPause) raceManagerPause();
        if (Input::GetButton(pad.respawnButton)) Respawn();
    } else {
        const KeyboardInput& keys = manager.keyboardInput;
        const DriveCommands d = CarDriveInput::Keyboard(keys, autoAcceleration);
        SendInputs(d.throttle, d.brake, d.steer, d.handbrake, d.boost);
        if (Input::GetKeyDown(keys.pauseKey) && raceManagerPause) raceManagerPause();
        if (Input::GetKeyDown(keys.respawnKey)) Respawn();
    }
}

void PlayerControl::MobileReading() {
    // An unassigned button reads as released, so a scene without the touch panel still drives.
    const MobileInput& buttons = InputManager::instance->mobileInput;
    float steer = 0.0f;
    if (mobileSteerType == MobileSteerType::TouchSteer) {
        // Touch steering needs both buttons assigned; with one missing it stays at 0. Both fully
        // pressed cancel out: 1 - 1 = 0.
        if (buttons.steerRight && buttons.steerLeft)
            steer = Value(buttons.steerRight) - Value(buttons.steerLeft);
    } else {
        steer = Input::acceleration().x;
    }
    // Automatic acceleration asks for full throttle every frame; SendInputs drops it to 0 while
    // the brake is pressed, which is how the player can still slow down.
    const float throttle = autoAcceleration ? 1.0f : Value(buttons.accelerate);
    const UIButton* nitro = buttons.nitro.get();
    SendInputs(throttle, Value(buttons.brake), steer, Value(buttons.handBrake),
               nitro && nitro->buttonPressed);
}

// Both desktop and mobile readings end here, so a rule placed here holds for each device. A
// throttle of 1 with a brake of 0.2 goes out as throttle 0 and brake 0.2.
void PlayerControl::SendInputs(float throttle, float brake, float steer, float handbrake, bool nitro) {
    if (brake > 0.0f) throttle = 0.0f;
    // Returns before touching either drive, so values written by another driver are not
    // overwritten with the player's.
    if (!drivesVehicle) return;
    if (LightDrive* drive = lightDrive.get()) {
        drive->brake = brake;
        drive->steer = steer;
        drive->handbrake = handbrake;
        drive->throttle = throttle;
        drive->usingNitro = nitro;
    }
    if (Motorbike_Controller* bike = motorbike.get()) {
        bike->brakeInput = brake;
        bike->steerInput = steer;
        bike->motorInput = throttle;
        bike->usingNitro = nitro;
    }
}

void PlayerControl::Respawn() {
    if (raceManagerRespawn) raceManagerRespawn(gameObject());
}

}  // namespace game
