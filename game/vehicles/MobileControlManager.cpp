/*
 * Connects the on-screen panels to the driving input. UpdateControls reads the stored control
 * type, shows the matching panel, sets the steer type and then calls WireButtons. That call
 * rebuilds the input manager's button slots from the buttons below this object. Respawn is the
 * exception: it goes straight to the player's control through a click listener.
 */
#include "game/vehicles/MobileControlManager.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "game/vehicles/InputManager.h"
#include "game/vehicles/PlayerControl.h"
#include "game/vehicles/UIButton.h"

namespace game {

using eng::PreferenceStore;

namespace {
void Show(const eng::Ref<eng::GameObject>& panel, bool shown) {
    if (auto* p = panel.get()) p->SetActive(shown);
}
}  // namespace

void MobileControlManager::Awake() {
    instance = this;
    // Writes the default only when the key is absent, so a choice already stored is kept.
    if (!PreferenceStore::HasKey("MobileControlType"))
        PreferenceStore::SetString("MobileControlType", "Touch");
}

void MobileControlManager::OnDestroy() {
    // Leaves the slot alone if another manager has registered since.
    if (instance == this) instance = nullptr;
}

void MobileControlManager::UpdateControls(PlayerControl& control) {
    const std::string type = PreferenceStore::GetString("MobileControlType");
    // A stored value other than these two leaves panels and steer type as they were; the buttons
    // are still wired.
    if (type == "Touch") {
        Show(touchPanel, true);
        Show(tiltPanel, false);
        control.mobileSteerType = PlayerControl::MobileSteerType::TouchSteer;
    } else if (type == "Tilt") {
        Show(touchPanel, false);
        Show(tiltPanel, true);
        control.mobileSteerType = PlayerControl::MobileSteerType::TiltToSteer;
    }
    playerControl = control;
    // Comes after the panels are switched, since the button search should see them in their new
    // state.
    WireButtons();
}

void MobileControlManager::WireButtons() {
    InputManager* manager = InputManager::instance;
    if (!manager) return;
    // Old listeners go first. Without this, a second call would leave two on the Respawn button
    // and one click would respawn twice.
    for (Wired& w : wired_)
        if (auto* b = w.button.get()) b->onClick.RemoveListener(w.listener);
    wired_.clear();

    // The slots belong to the shown panel alone: a panel without a steer button leaves none behind.
    MobileInput& slots = manager->mobileInput;
    slots = MobileInput{};
    using Action = UIButton::ButtonAction;
    // If two buttons carry the same action, the later one found takes the slot.
    for (UIButton* button : gameObject().GetComponentsInChildren<UIButton>()) {
        switch (button->buttonAction) {
            case Action::Accelerate:
                slots.accelerate = button;
                break;
            case Action::Brake:
                slots.brake = button;
                break;
            case Action::Handbrake:
                slots.handBrake = button;
                break;
            case Action::SteerLeft:
                slots.steerLeft = button;
                break;
            case Action::SteerRight:
                slots.steerRight = button;
                break;
            case Action::Nitro:
                slots.nitro = button;
                break;
            case Action::Respawn:
                if (auto* click = button->GetComponent<eng::Button>()) {
                    // The listener holds a Ref rather than a bare this and looks up both manager
                    // and control at click time, so it does nothing when either is gone, and it
                    // follows a later change of playerControl.
                    eng::Ref<MobileControlManager> self(this);
                    const int id = click->onClick.AddListener([self] {
                        if (auto* m = self.get())
                            if (auto* c = m->playerControl.get()) c->Respawn();
                    });
                    wired_.push_back({click, id});
                }
                break;
            // The race camera and the race interface wire these once they exist in a scene; a
            // scene without them leaves the buttons inert.
            case Action::SwitchCamera:
            case Action::Pause:
                break;
        }
    }
}

}  // namespace game
