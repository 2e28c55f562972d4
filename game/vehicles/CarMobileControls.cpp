/*
 * Reads the on-screen controls of the current mobile controller type and keeps only that type's
 * panel showing. Start collects each panel's buttons and stick into the controls_ entry of the
 * same index, and that index is also the controller type's value, so the order of panels matters.
 * CarDriveInput::Read reaches the component through instance and merges what Read returns with the
 * other devices.
 */
#include "game/vehicles/CarMobileControls.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Button.h"
#include "engine/ui/OnScreenStick.h"
#include "game/vehicles/PlayerControl.h"
#include "game/vehicles/SteeringWheel.h"
#include "game/vehicles/UIButton.h"
#include "game/vehicles/VehicleDriveSettings.h"

namespace game {

using Type = VehicleDriveSettings::MobileControllerType;

namespace {
// A button the panel lacks counts as released.
float Value(const eng::Ref<UIButton>& b) {
    const UIButton* button = b.get();
    return button ? button->inputValue : 0.0f;
}
}  // namespace

void CarMobileControls::Awake() {
    instance = this;
}

void CarMobileControls::Start() {
    // Found once, hidden panels included; in Start, so controls built during play (after the
    // component was added) are found too.
    for (size_t i = 0; i < panels.size(); ++i) {
        eng::GameObject* panel = panels[i].get();
        if (!panel) continue;
        Controls& c = controls_[i];
        // If a panel has two buttons with the same action, the later one found is the one read.
        for (UIButton* b : panel->GetComponentsInChildren<UIButton>(true)) {
            switch (b->buttonAction) {
                case UIButton::ButtonAction::Accelerate:
                    c.accelerate = b;
                    break;
                case UIButton::ButtonAction::Brake:
                    c.brake = b;
                    break;
                case UIButton::ButtonAction::Handbrake:
                    c.handbrake = b;
                    break;
                case UIButton::ButtonAction::Nitro:
                    c.boost = b;
                    break;
                case UIButton::ButtonAction::SteerLeft:
                    c.steerLeft = b;
                    break;
                case UIButton::ButtonAction::SteerRight:
                    c.steerRight = b;
                    break;
                default:
                    break;
            }
        }
        c.stick = panel->GetComponentInChildren<eng::OnScreenStick>(true);
    }
    WireRaceButtons();
    ShowCurrentPanel();
}

// Call once only: each call adds another listener, so a second would make one click respawn twice.
void CarMobileControls::WireRaceButtons() {
    eng::GameObject* group = raceButtons.get();
    if (!group) return;
    for (UIButton* b : group->GetComponentsInChildren<UIButton>(true)) {
        auto* click = b->GetComponent<eng::Button>();
        if (!click) continue;
        if (b->buttonAction == UIButton::ButtonAction::Respawn) {
            click->onClick.AddPersistentListener([] {
                // Looked up at the click, not when wired, so the button reaches whichever truck is
                // the player's by then.
                eng::GameObject* player = eng::GameObject::FindWithTag("Player");
                if (auto* control = player ? player->GetComponent<PlayerControl>() : nullptr)
                    control->Respawn();
            });
        } else if (b->buttonAction == UIButton::ButtonAction::Pause) {
            click->onClick.AddPersistentListener([] {
                if (PlayerControl::raceManagerPause) PlayerControl::raceManagerPause();
            });
        }
    }
}

void CarMobileControls::OnDestroy() {
    // A newer instance may have taken over in Awake; destroying the older one must not unregister
    // it.
    if (instance == this) instance = nullptr;
}

void CarMobileControls::Update() {
    ShowCurrentPanel();
}

int CarMobileControls::current() const {
    const int type = static_cast<int>(VehicleDriveSettings::mobileControllerType);
    // A type without a panel slot gives -1, which callers treat as no panel, so the result must be
    // tested before indexing.
    return type >= 0 && type < static_cast<int>(panels.size()) ? type : -1;
}

bool CarMobileControls::shown() const {
    return showWithoutTouchScreen || eng::Input::touchScreenPresent();
}

// Sets an object active or inactive only when its state differs, so it can run every frame and
// again from Read.
void CarMobileControls::ShowCurrentPanel() {
    const int type = shown() ? current() : -1;
    // Hide first, so a button never counts in two panels at once.
    for (size_t i = 0; i < panels.size(); ++i)
        if (auto* p = panels[i].get(); p && static_cast<int>(i) != type && p->activeSelf())
            p->SetActive(false);
    if (type >= 0)
        if (auto* p = panels[static_cast<size_t>(type)].get(); p && !p->activeSelf()) p->SetActive(true);
    if (auto* race = raceButtons.get(); race && race->activeSelf() != shown()) race->SetActive(shown());
}

// Steering grows from 0 at the edge of the neutral zone, so there is no jump there. With a zone of
// 0.1 and full lock at 0.5, a tilt of 0.3 gives 0.2 / 0.4 = 0.5, and -0.3 gives -0.5. If full lock
// is not beyond the zone, any tilt past it steers fully, which also avoids dividing by zero.
float CarMobileControls::TiltSteer(float tiltX, float neutralZone, float fullLock) {
    // A NaN would pass the comparison below and come out as steering.
    if (!std::isfinite(tiltX)) return 0.0f;
    const float over = std::fabs(tiltX) - neutralZone;
    if (over <= 0.0f) return 0.0f;
    const float span = fullLock - neutralZone;
    const float steer = span > 0.0f ? std::min(over / span, 1.0f) : 1.0f;
    return tiltX < 0.0f ? -steer : steer;
}

DriveCommands CarMobileControls::Read() {
    // The controller type may have changed since the last Update, so the panels are brought in
    // line before their buttons are read.
    ShowCurrentPanel();
    const int type = shown() ? current() : -1;
    // All-zero commands leave the other devices' readings unchanged when CarDriveInput::Read
    // merges them.
    if (type < 0 || !panels[static_cast<size_t>(type)]) return {};
    const Controls& c = controls_[static_cast<size_t>(type)];
    DriveCommands d;
    d.throttle = Value(c.accelerate);
    d.brake = Value(c.brake);
    d.handbrake = Value(c.handbrake);
    const UIButton* boost = c.boost.get();
    d.boost = boost && boost->buttonPressed;
    switch (static_cast<Type>(type)) {
        case Type::TouchScreen:
            // Both buttons held equally cancel to 0, which CarDriveInput::Read takes as no
            // on-screen steer, so the other device steers.
            d.steer = Value(c.steerRight) - Value(c.steerLeft);
            break;
        case Type::Gyro:
            d.steer = TiltSteer(eng::Input::acceleration().x, tiltNeutralZone, fullLockTilt);
            break;
        case Type::SteeringWheel:
            d.steer = steeringWheel::input;
            break;
        case Type::Joystick:
            if (const eng::OnScreenStick* stick = c.stick.get()) d.steer = stick->value().x;
            break;
    }
    return d;
}

}  // namespace game
