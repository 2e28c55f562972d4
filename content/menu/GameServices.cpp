/*
 * Creates the long-lived services a scene relies on, each on its own GameObject, and leaves alone
 * any that already exist. Ensure asks Missing before each one, so a second call adds nothing while
 * the first set lives. Three services need more than their component: the profile gets the
 * catalogue, the audio manager its mixers and sound tables, and the loading screen its overlay.
 */
#include "content/menu/GameServices.h"

#include <memory>
#include <string>

#include "content/catalogue/Catalogue.h"
#include "content/menu/LoadingOverlay.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "game/profile/ExpGoldManager.h"
#include "game/profile/GameManager.h"
#include "game/profile/SaveUserData.h"
#include "game/profile/TimeManager.h"
#include "game/ui/AudioManager.h"
#include "game/ui/LoadingScreen.h"

namespace content {

using eng::GameObject;

namespace {

// Made only when no instance lives yet and none waits in the scene being built (instances take
// their slot when the scene wakes).
template <class T>
bool Missing() {
    return !T::instance && !GameObject::FindObjectOfType<T>(true);
}

std::shared_ptr<eng::AudioMixerGroup> MixerWithVolume(const std::string& name) {
    auto mixer = eng::AudioMixer::Create(name);
    mixer->ExposeVolume("vol", mixer->master());
    return mixer->master();
}

// The name is the table's own label and the clip is a resource path; the two need not match, as
// "CarPaint" plays "Sounds/Spray".
game::AudioManager::AudioSources Sound(std::string name, const char* clip, float volume = 1.0f,
                                       bool loop = false) {
    game::AudioManager::AudioSources s;
    s.name = std::move(name);
    s.clip = eng::Resources::LoadAsset<eng::AudioClip>(clip);
    s.volume = volume;
    s.loop = loop;
    return s;
}

void AddAudioManager() {
    auto* audio = GameObject::Create("AudioManager")->AddComponent<game::AudioManager>();
    audio->vfxMixer = MixerWithVolume("Mixers/Effects");
    audio->bgMixer = MixerWithVolume("Mixers/Music");
    // MenuNos is the one looping effect; the others keep the default of playing once.
    audio->vfxSounds = {
        Sound("Button", "Sounds/Click", 0.8f),
        Sound("CarPaint", "Sounds/Spray", 0.7f),
        Sound("MenuNos", "Sounds/NosHiss", 0.6f, true),
        Sound("ach", "Sounds/Achievement"),
    };
    audio->bgSounds = {Sound("MenuMusic", "Music/MenuGroove", 0.5f, true)};
}

}  // namespace

void GameServices::Ensure() {
    // The catalogue goes only into a profile made here; one that already lives keeps the data it
    // holds.
    if (Missing<game::SaveUserData>())
        FillCatalogue(*GameObject::Create("SaveUserData")->AddComponent<game::SaveUserData>());
    if (Missing<game::GameManager>()) GameObject::Create("GameManager")->AddComponent<game::GameManager>();
    if (Missing<game::ExpGoldManager>())
        GameObject::Create("ExpGoldManager")->AddComponent<game::ExpGoldManager>();
    if (Missing<game::TimeManager>()) GameObject::Create("TimeManager")->AddComponent<game::TimeManager>();
    if (Missing<game::AudioManager>()) AddAudioManager();
    // The overlay is built straight after the component, because Build writes its widgets into the
    // screen's fields.
    if (Missing<game::LoadingScreen>()) {
        auto* screen = GameObject::Create("LoadingScreen")->AddComponent<game::LoadingScreen>();
        LoadingOverlay::Build(*screen);
    }
}

}  // namespace content
