#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/race/RaceLinks.h"

namespace eng {
class AudioListener;
class Camera;
class GameObject;
}  // namespace eng

namespace game {

// The race scene's cameras: shows one of the grid, player and cinematic cameras at a time, keeps the
// scene's one audio listener on the one shown, and shows the minimap only while the race is on.
class CameraManager : public eng::Behaviour, public RaceLinks::Cameras {
public:
    static inline CameraManager* instance = nullptr;

    std::vector<eng::Ref<eng::Camera>> cameraList;
    eng::Ref<eng::AudioListener> audioListener;
    eng::Ref<eng::Camera> startingGridCamera, playerCamera, cinematicCamera, minimapCamera;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void ActivateStartingGridCamera() override;
    void ActivatePlayerCamera() override;
    void ActivateCinematicCamera() override;
    // The replay screen's camera button: from the cinematic view to the player's, then through the
    // truck's mounts.
    void SwicthBetweenReplayCameras();
    void SetAudioListerParent(eng::GameObject& parent);

private:
    void Activate(eng::Camera* camera);
};

}  // namespace game
