/*
 * Runs the menu as a set of screens held in state, with choices and settings kept in the
 * PreferenceStore. Awake reads the stored values into the widgets, and Start then attaches the
 * listeners that write changes back. Each screen method plays the button sound, changes state, and
 * calls UpdateUI and then SelectDefault, which picks a widget that is active for the new screen.
 * Update handles the back key, the turning truck, the stat bars and the currency text. The track
 * list and its index are static, so the race can still read them once the menu is gone.
 */
#include "game/menu/MenuManager.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Format.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/QualitySettings.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/EventSystem.h"
#include "game/profile/PlayerData.h"
#include "game/race/RaceLinks.h"
#include "game/ui/AudioManager.h"

namespace game {

using eng::PreferenceStore;

// Null when no valid track is chosen, so callers must test it. The pointer leads into menuTracks
// and is not to be kept across a change of that list.
const MenuTrack* MenuManager::SelectedTrack() {
    if (trackIndex < 0 || trackIndex >= static_cast<int>(menuTracks.size())) return nullptr;
    return &menuTracks[static_cast<size_t>(trackIndex)];
}

void MenuManager::Awake() {
    if (auto* cam = smoothcamera.get()) cam->SetEnabled(true);
    PlayerData::LoadCurrency();
    PlayerData::LoadAds();
    // A stored index from a longer list (or a broken store) must not pick a truck that is not there.
    if (PreferenceStore::HasKey("SelectedVehicle")) {
        const int stored = PreferenceStore::GetInt("SelectedVehicle");
        if (stored >= 0 && stored < static_cast<int>(menuVehicles.size())) vehicleIndex = stored;
    }
    // Covers a starting index that is too large when nothing usable is stored. With no vehicles at
    // all this still leaves 0, which is why shownVehicle checks the range again.
    if (vehicleIndex >= static_cast<int>(menuVehicles.size())) vehicleIndex = 0;
    // The stored values are set without notifying, here and below, so that filling in the widgets
    // doesn't count as a change by the player.
    if (auto* s = masterVolumeSlider.get()) s->SetValueWithoutNotify(PreferenceStore::GetFloat("MasterVolume", 1.0f));
    if (AudioManager* audio = AudioManager::instance) {
        if (auto* s = musicSlider.get()) s->SetValueWithoutNotify(audio->getMusicSliderVal());
        if (auto* s = vfxSlider.get()) s->SetValueWithoutNotify(audio->getVfxSliderVal());
    }
    // Applied only when the player has a stored level; otherwise the current quality stays.
    if (PreferenceStore::HasKey("GraphicLevel")) SetGraphicsQuality(PreferenceStore::GetInt("GraphicLevel"));
    if (auto* f = playerNameField.get(); f && PreferenceStore::HasKey("PlayerName"))
        f->SetTextWithoutNotify(PreferenceStore::GetString("PlayerName"));
    // The setting is stored as text, and anything but "True" reads as off.
    if (auto* t = autoAccelerationToggle.get())
        t->SetIsOnWithoutNotify(PreferenceStore::GetString("AutoAcceleration") == "True");
    const std::string control = PreferenceStore::GetString("MobileControlType");
    if (auto* t = touchToggle.get()) t->SetIsOnWithoutNotify(control == "Touch");
    if (auto* t = tiltToggle.get()) t->SetIsOnWithoutNotify(control == "Tilt");
    CheckForUnlockedVehiclesAndTracks();
    LoadCustomizations();
    PreferenceStore::SetInt("Tutorial", 1);
}

void MenuManager::Start() {
    // Set in Start, so other objects can't reach the menu through instance during Awake.
    instance = this;
    state = State::Main;
    if (auto* s = masterVolumeSlider.get())
        s->onValueChanged.AddListener([](float v) {
            // Stored and applied in one go, so the slider is heard while it moves and the value
            // lasts to the next run.
            PreferenceStore::SetFloat("MasterVolume", v);
            eng::AudioListener::SetVolume(v);
        });
    if (auto* s = musicSlider.get())
        s->onValueChanged.AddListener([](float v) {
            if (AudioManager* audio = AudioManager::instance) {
                audio->setMusicSliderVal(v);
                audio->changeMainBGVolume();
            }
        });
    if (auto* s = vfxSlider.get())
        s->onValueChanged.AddListener([](float v) {
            if (AudioManager* audio = AudioManager::instance) {
                audio->setVfxSliderVal(v);
                audio->changeVfxVolume();
            }
        });
    if (auto* f = playerNameField.get())
        f->onEndEdit.AddListener([](std::string name) { PreferenceStore::SetString("PlayerName", name); });
    if (auto* d = graphicsDropdown.get()) {
        d->onValueChanged.AddListener([this](int level) { SetGraphicsQuality(level); });
        // Shows the level now in force, which Awake may just have restored.
        d->SetValueWithoutNotify(eng::QualitySettings::GetQualityLevel());
    }
    if (auto* t = autoAccelerationToggle.get())
        t->onValueChanged.AddListener(
            [](bool on) { PreferenceStore::SetString("AutoAcceleration", on ? "True" : "False"); });
    selectedColorID = selectedRimID = selectedUpgradeID = -1;
    // Remembers the configured setting, because dragging the truck turns autoRotateVehicles off
    // for a while.
    _autoRotate = autoRotateVehicles;
    for (size_t i = 0; i < menuVehicles.size(); ++i)
        if (auto* v = menuVehicles[i].vehicle.get()) v->SetActive(static_cast<int>(i) == vehicleIndex);
    // Captures nothing from this menu, so the race can still ask for the level after the menu is
    // destroyed. Without a chosen track the name is empty.
    RaceLinks::selectedLevelName = [] {
        const MenuTrack* t = SelectedTrack();
        return t ? t->levelName : std::string();
    };
    if (AudioManager* audio = AudioManager::instance) audio->PlayBGAudio(menuMusic);
    UpdateUI();
    SelectDefault();
}

void MenuManager::Update() {
    if (BackPressed()) Back();
    RotateVehicle();
    MoveStatBars();
    if (auto* t = itemPriceText.get(); t && state != State::Main) t->gameObject().SetActive(true);
    // Compared with the last amount shown, so a change from anywhere reaches the text, and the
    // number is formatted only then.
    if (PlayerData::currency != shownCurrency_) {
        shownCurrency_ = PlayerData::currency;
        if (auto* t = currencyText.get()) t->SetText(eng::Format::N0(PlayerData::currency));
    }
}

void MenuManager::OnDestroy() {
    // Only clears its own entry: a newer menu that has already registered must stay reachable.
    if (instance == this) instance = nullptr;
    if (AudioManager* audio = AudioManager::instance) audio->StopBgAudio(menuMusic);
    // The race reads names and numbers from the list; no picture may outlive the menu.
    for (MenuTrack& t : menuTracks) t.image.reset();
}

void MenuManager::VehicleSelect() {
    ButtonSFX();
    state = State::VehicleSelect;
    UpdateUI();
    SelectDefault();
}

void MenuManager::TrackSelect() {
    ButtonSFX();
    state = State::TrackSelect;
    AdjustersFromShownTrack();
    UpdateUI();
    SelectDefault();
}

void MenuManager::Customize() {
    ButtonSFX();
    state = State::Customize;
    // Done before UpdateUI, so the screen is refreshed after the unlock check and not before it.
    CheckForUnlockedCustomizations();
    UpdateUI();
    SelectDefault();
}

void MenuManager::Settings() {
    ButtonSFX();
    // A second call closes the settings and returns to the screen they were opened from.
    // previousState is written only on the way in, so it never holds Settings itself.
    if (state == State::Settings) {
        state = previousState;
    } else {
        previousState = state;
        state = State::Settings;
    }
    UpdateUI();
    SelectDefault();
}

void MenuManager::Customization() {
    ButtonSFX();
    state = State::Customization;
    UpdateUI();
    SelectDefault();
}

void MenuManager::RoyalPass() {
    ButtonSFX();
    state = State::RoyalPass;
    UpdateUI();
    SelectDefault();
}

void MenuManager::Back() {
    ButtonSFX();
    if (auto* p = promptPanel.get(); p && p->activeSelf()) {
        // The prompt answers first: back is its "no".
        ClosePromptPanel();
        return;
    }
    switch (state) {
        case State::VehicleSelect: {
            state = State::Main;
            // Leaving the screen drops a truck that was only looked at. With 1 stored and 3 on
            // show, the index goes back to 1, and truck 1 takes over the rotation of truck 3 so
            // the swap doesn't jump.
            const int stored = PreferenceStore::GetInt("SelectedVehicle");
            const int shown = vehicleIndex;
            // A stored index outside the list is ignored and the truck on show stays.
            if (stored >= 0 && stored < static_cast<int>(menuVehicles.size())) vehicleIndex = stored;
            if (shown != vehicleIndex) {
                eng::Quaternion rot = eng::Quaternion::identity();
                if (shown >= 0 && shown < static_cast<int>(menuVehicles.size()))
                    if (auto* v = menuVehicles[static_cast<size_t>(shown)].vehicle.get())
                        rot = v->transform().localRotation();
                ShowVehicle(vehicleIndex, rot);
            }
            break;
        }
        case State::TrackSelect:
        case State::RoyalPass: state = State::Main; break;
        case State::Customize:
            state = State::VehicleSelect;
            RevertCustomizationChanges();
            break;
        case State::Settings: state = previousState; break;
        case State::RaceModeSelect: state = State::Customization; break;
        case State::Customization: state = State::VehicleSelect; break;
        // On the main screen there is nowhere to go back to, so the state stays and the UI is only
        // refreshed.
        default: break;
    }
    UpdateUI();
    SelectDefault();
}

void MenuManager::ButtonSFX() {
    if (AudioManager* audio = AudioManager::instance) audio->playButton();
}

void MenuManager::SetGraphicsQuality(int level) {
    eng::QualitySettings::SetQualityLevel(level, applyExpensiveGraphicChanges);
    PreferenceStore::SetInt("GraphicLevel", level);
}

void MenuManager::ToggleTouchControl() {
    // Both toggles are set by hand so that exactly one is on, and without notifying, so that
    // neither sets off its own handler.
    if (auto* t = touchToggle.get()) t->SetIsOnWithoutNotify(true);
    if (auto* t = tiltToggle.get()) t->SetIsOnWithoutNotify(false);
    PreferenceStore::SetString("MobileControlType", "Touch");
}

void MenuManager::ToggleTiltControl() {
    if (auto* t = touchToggle.get()) t->SetIsOnWithoutNotify(false);
    if (auto* t = tiltToggle.get()) t->SetIsOnWithoutNotify(true);
    PreferenceStore::SetString("MobileControlType", "Tilt");
}

// An item marked unlocked in the list is written to the store, and the mark is then read back from
// it. Items that start unlocked and items unlocked in an earlier run so end up the same, and
// nothing here locks one again. The item's name is the key: renaming it loses the stored unlock,
// and two items with one name would share it.
void MenuManager::CheckForUnlockedVehiclesAndTracks() {
    for (MenuVehicle& v : menuVehicles) {
        if (v.unlocked) PreferenceStore::SetInt(v.name, 1);
        v.unlocked = PreferenceStore::GetInt(v.name) == 1;
    }
    for (MenuTrack& t : menuTracks) {
        if (t.unlocked) PreferenceStore::SetInt(t.name, 1);
        t.unlocked = PreferenceStore::GetInt(t.name) == 1;
        // Locked tracks keep their free mode widgets as they were set up; this only opens them.
        if (!t.unlocked) continue;
        if (auto* b = t.freeModeTrack.get()) b->interactable = true;
        if (auto* l = t.freeModeLock.get()) l->gameObject().SetActive(false);
    }
}

// Returns the widget that keyboard or gamepad selection should start on, or null when no candidate
// is active on screen.
eng::GameObject* MenuManager::DefaultSelection() const {
    auto of = [](const auto& ref) -> eng::GameObject* {
        auto* w = ref.get();
        return w && w->gameObject().activeInHierarchy() ? &w->gameObject() : nullptr;
    };
    // An open prompt comes before the screen behind it, so confirming can't press a button
    // underneath.
    if (auto* p = promptPanel.get(); p && p->activeInHierarchy())
        if (eng::GameObject* a = of(acceptButton)) return a;
    const MenuVehicle* v = shownVehicle();
    const MenuTrack* t = SelectedTrack();
    switch (state) {
        case State::VehicleSelect:
            // An unlocked truck offers the select button and a locked one the buy button. If that
            // button is hidden, the screen's general default below is used.
            if (eng::GameObject* g = of(v && v->unlocked ? selectVehicleButton : buyVehicleButton)) return g;
            break;
        case State::TrackSelect:
            if (eng::GameObject* g = of(t && t->unlocked ? raceButton : buyTrackButton)) return g;
            break;
        default: break;
    }
    // Indexed by the state's number, so the array needs an entry for each State, in the order of
    // the enum.
    return of(defaultSelections[static_cast<size_t>(state)]);
}

void MenuManager::SelectDefault() {
    if (auto* events = eng::EventSystem::current()) events->SetSelectedGameObject(DefaultSelection());
}

const MenuVehicle* MenuManager::shownVehicle() const {
    if (vehicleIndex < 0 || vehicleIndex >= static_cast<int>(menuVehicles.size())) return nullptr;
    return &menuVehicles[static_cast<size_t>(vehicleIndex)];
}

void MenuManager::RotateVehicle() {
    const MenuVehicle* shown = shownVehicle();
    eng::GameObject* truck = shown ? shown->vehicle.get() : nullptr;
    if (!truck) return;
    // Scaled by the frame time, so the truck turns equally fast at any frame rate.
    if (autoRotateVehicles)
        truck->transform().Rotate(eng::Vector3::up(), rotateSpeed * eng::Time::deltaTime() * rotateDir,
                                  eng::Space::World);
    if (!rotateVehicleByDrag) return;
    const eng::Vector3 pointer = eng::Input::mousePosition();
    // A press decides whether a drag begins on the truck, a release ends it, and the frames in
    // between turn the truck.
    if (eng::Input::GetButtonDown("Fire1")) {
        eng::RaycastHit hit;
        eng::Camera* cam = mainCamera.get();
        if (cam && eng::Physics::Raycast(cam->ScreenPointToRay(pointer).origin,
                                         cam->ScreenPointToRay(pointer).direction, hit)) {
            eng::Collider* c = hit.collider.get();
            bool ours = false;
            // The ray may hit a collider on a part of the truck, so the parents are followed
            // upwards until the truck itself turns up or the chain ends.
            for (eng::Transform* t = c ? &c->transform() : nullptr; t && !ours; t = t->parent())
                ours = &t->gameObject() == truck;
            if (ours) {
                autoRotateVehicles = false;
                raycastTarget = true;
            } else {
                raycastTarget = false;
                // A press beside the truck leaves the automatic turning on, if it was configured.
                if (_autoRotate) autoRotateVehicles = true;
            }
        }
    } else if (eng::Input::GetButtonUp("Fire1")) {
        if (raycastTarget) {
            eng::Camera* cam = mainCamera.get();
            const float x = cam ? cam->ScreenToViewportPoint(pointer).x : 0.0f;
            // Letting go in the left half of the view makes the truck turn one way from then on,
            // in the right half the other; without a camera x counts as left.
            rotateDir = x < 0.5f ? 1.0f : -1.0f;
        }
        // Resumes only when the menu was set up to turn trucks by itself.
        if (_autoRotate) autoRotateVehicles = true;
        raycastTarget = false;
    } else if (raycastTarget) {
        float dx = 0.0f;
        // Fingers come first and the mouse is read only without them, so a touch that also moves
        // the mouse is not counted twice.
        if (eng::Input::touchCount() > 0) {
            const eng::Touch touch = eng::Input::GetTouch(0);
            if (touch.phase == eng::TouchPhase::Moved) dx = touch.deltaPosition.x;
        } else if (eng::Input::GetMouseButton(0)) {
            dx = eng::Input::mouseDelta().x;  // a mouse drags the truck round as a finger does
        }
        // The movement is already the distance covered in this frame, so it is not scaled by time.
        // Moving 10 to the right turns the truck by -10.
        if (dx != 0.0f) truck->transform().Rotate(eng::Vector3::up(), -dx, eng::Space::World);
    }
}

void MenuManager::MoveStatBars() {
    const MenuVehicle* v = shownVehicle();
    if (!v) return;
    // The share of the remaining distance covered in this frame: 0.06 at 0.02 s. Frames longer
    // than a third of a second are held at 1, so a bar lands on its target and does not shoot past
    // it.
    const float k = std::clamp(eng::Time::deltaTime() * 3.0f, 0.0f, 1.0f);
    auto move = [k](const eng::Ref<eng::Image>& bar, float target) {
        if (auto* b = bar.get()) b->SetFillAmount(b->fillAmount() + (target - b->fillAmount()) * k);
    };
    move(speedBar, v->speed);
    move(accelerationBar, v->acceleration);
    move(handlingBar, v->handling);
    move(brakingBar, v->braking);
}

void MenuManager::ShowVehicle(int index, const eng::Quaternion& rot) {
    // Switches every other truck off in the same pass, so one at most is visible. An index outside
    // the list hides them all.
    for (size_t i = 0; i < menuVehicles.size(); ++i)
        if (auto* v = menuVehicles[i].vehicle.get()) v->SetActive(static_cast<int>(i) == index);
    if (index < 0 || index >= static_cast<int>(menuVehicles.size())) return;
    if (auto* v = menuVehicles[static_cast<size_t>(index)].vehicle.get()) v->transform().SetLocalRotation(rot);
}

bool MenuManager::BackPressed() const {
    // True only in the frame of the press, so holding the key goes back one screen and not
    // several.
    return eng::Input::GetKeyDown(eng::KeyCode::Escape) || eng::Input::GetKeyDown(eng::JoystickButton(0, 1));
}

}  // namespace game
