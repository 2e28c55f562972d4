/*
 * Gathers the player's devices into one DriveCommands per call. Read takes the input manager's
 * current device, or keyboard and controller merged when there is no manager, lays the on-screen
 * controls over that, and lets the brake cancel the throttle last. Nothing carries over from one
 * call to the next.
 */
#include "game/vehicles/CarDriveInput.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/store/PreferenceStore.h"
#include "game/vehicles/CarMobileControls.h"
#include "game/vehicles/InputManager.h"

namespace game {

using eng::Input;
using eng::Mathf;

namespace {

// The stronger pedal wins, and so does the larger steer with its sign kept; on a tie a's steer
// stands, so -0.6 against 0.6 gives -0.6.
DriveCommands Merge(const DriveCommands& a, const DriveCommands& b) {
    return {.throttle = std::max(a.throttle, b.throttle),
            .brake = std::max(a.brake, b.brake),
            .steer = std::fabs(b.steer) > std::fabs(a.steer) ? b.steer : a.steer,
            .handbrake = std::max(a.handbrake, b.handbrake),
            .boost = a.boost || b.boost};
}

}  // namespace

bool CarDriveInput::AutoAcceleration() {
    // The match is exact: any other text, "true" included, counts as off.
    return eng::PreferenceStore::GetString("AutoAcceleration") == "True";
}

DriveCommands CarDriveInput::Keyboard(const KeyboardInput& keys, bool autoAcceleration) {
    // One axis carries both pedals: -0.7 gives throttle 0 and brake 0.7.
    const float vertical = Input::GetAxis(keys.verticalAxis);
    return {.throttle = autoAcceleration ? 1.0f : Mathf::Clamp01(vertical),
            .brake = Mathf::Clamp01(-vertical),
            .steer = Mathf::Clamp(Input::GetAxis(keys.horizontalAxis), -1.0f, 1.0f),
            .handbrake = Mathf::Clamp01(Input::GetAxis(keys.handbrakeAxis)),
            .boost = Input::GetKey(keys.nitroKey)};
}

DriveCommands CarDriveInput::Controller(const XboxControllerInput& pad, bool autoAcceleration) {
    return {.throttle = autoAcceleration ? 1.0f : Mathf::Clamp01(Input::GetAxis(pad.verticalAxis)),
            .brake = Mathf::Clamp01(Input::GetAxis(pad.negativeVerticalAxis)),
            .steer = Mathf::Clamp(Input::GetAxis(pad.horizontalAxis), -1.0f, 1.0f),
            .handbrake = Input::GetButton(pad.handbrakeButton) ? 1.0f : 0.0f,
            .boost = Input::GetButton(pad.nitroButton)};
}

DriveCommands CarDriveInput::Read() {
    const bool autoAcceleration = AutoAcceleration();
    DriveCommands d;
    if (const InputManager* manager = InputManager::instance) {
        d = manager->inputDevice == InputManager::InputDevice::XboxController
                ? Controller(manager->xboxControllerInput, autoAcceleration)
                : Keyboard(manager->keyboardInput, autoAcceleration);
    } else {
        static const KeyboardInput keys;
        static const XboxControllerInput pad;
        d = Merge(Keyboard(keys, autoAcceleration), Controller(pad, autoAcceleration));
    }
    if (CarMobileControls* screen = CarMobileControls::instance) {
        const DriveCommands s = screen->Read();
        // Picked before the merge, which would keep the larger steer: 0.2 on screen must beat -1
        // from the keys.
        const float steer = s.steer != 0.0f ? s.steer : d.steer;
        d = Merge(d, s);
        d.steer = steer;
    }
    // Has to follow the last merge: auto-acceleration holds the throttle at 1 under braking, and
    // two devices may each press a different pedal.
    if (d.brake > 0.0f) d.throttle = 0.0f;
    return d;
}

}  // namespace game
