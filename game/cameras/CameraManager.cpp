/*
 * Shows one race view by enabling its camera and disabling the others in cameraList. The grid,
 * player and cinematic calls all end in Activate, which then moves the audio listener onto the
 * chosen camera's object. Awake has to run before them, as it creates that listener and completes
 * the list. The minimap camera is handled apart from this, by Update from the race state.
 */
#include "game/cameras/CameraManager.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/cameras/PlayerCamera.h"
#include "game/race/RaceManager.h"

namespace game {

void CameraManager::Awake() {
    instance = this;
    if (!RaceLinks::cameras) RaceLinks::cameras = this;

    eng::GameObject* holder = eng::GameObject::Create("AudioListener");
    auto* listener = holder->AddComponent<eng::AudioListener>();
    std::vector<eng::AudioListener*> listeners;
    eng::GameObject::FindObjectsOfType(listeners, true);
    for (eng::AudioListener* other : listeners)
        if (other != listener) eng::Object::Destroy(other);
    audioListener = listener;

    // Activate switches off only what cameraList holds, so a view camera missing from it would
    // stay on beside the next one. The check avoids a second entry for one already listed.
    for (eng::Ref<eng::Camera>* camera : {&startingGridCamera, &playerCamera, &cinematicCamera}) {
        if (!*camera) continue;
        const bool listed =
            std::any_of(cameraList.begin(), cameraList.end(),
                        [&](const eng::Ref<eng::Camera>& c) { return c.get() == camera->get(); });
        if (!listed) cameraList.push_back(*camera);
    }
}

void CameraManager::OnDestroy() {
    // Another manager may have taken the instance since, so each link is cleared only while it
    // still points here.
    if (instance == this) instance = nullptr;
    if (RaceLinks::cameras == this) RaceLinks::cameras = nullptr;
}

void CameraManager::Update() {
    eng::Camera* minimap = minimapCamera.get();
    const RaceManager* race = RaceManager::instance;
    if (!minimap || !race) return;
    const bool racing = race->raceState == RaceManager::RaceState::Racing;
    if (minimap->enabled() != racing) minimap->SetEnabled(racing);
}

void CameraManager::ActivateStartingGridCamera() {
    Activate(startingGridCamera.get());
}
void CameraManager::ActivatePlayerCamera() {
    Activate(playerCamera.get());
}
void CameraManager::ActivateCinematicCamera() {
    Activate(cinematicCamera.get());
}

void CameraManager::Activate(eng::Camera* camera) {
    // With no such camera set, the current view stays on rather than leaving none.
    if (!camera) return;
    for (const eng::Ref<eng::Camera>& c : cameraList)
        if (eng::Camera* other = c.get(); other && other != camera) other->SetEnabled(false);
    camera->SetEnabled(true);
    SetAudioListerParent(camera->gameObject());
}

void CameraManager::SwicthBetweenReplayCameras() {
    eng::Camera* cinematic = cinematicCamera.get();
    eng::Camera* player = playerCamera.get();
    // The cinematic view is tested first. Stepping past the last mount in a replay makes
    // PlayerCamera activate it again, which closes the loop.
    if (cinematic && cinematic->enabled()) {
        ActivatePlayerCamera();
    } else if (player && player->enabled()) {
        if (auto* view = player->GetComponent<PlayerCamera>()) view->SwitchCameras();
    }
}

void CameraManager::SetAudioListerParent(eng::GameObject& parent) {
    eng::AudioListener* listener = audioListener.get();
    if (!listener) return;
    eng::Transform& t = listener->transform();
    t.SetParent(&parent.transform(), false);
    t.SetLocalPositionAndRotation(eng::Vector3::zero(), eng::Quaternion::identity());
}

}  // namespace game
