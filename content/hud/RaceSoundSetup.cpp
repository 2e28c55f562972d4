/*
 * Assembles the race's sound object in one call: an audio source, the link and the manager sit on
 * the same game object, and the manager is handed that source together with its clips and music
 * settings. The clips are loaded during the call, and the finished object goes back to the caller.
 */
#include "content/hud/RaceSoundSetup.h"

#include "content/sounds/SoundBank.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "game/hud/RaceSoundLink.h"
#include "game/ui/SoundManager.h"

namespace content {

eng::GameObject* RaceSoundSetup::Build() {
    eng::GameObject* go = eng::GameObject::Create("SoundManager");
    auto* source = go->AddComponent<eng::AudioSource>();
    source->SetPlayOnAwake(false);
    // Fully 2D, so distance and direction from the listener change nothing in what is heard.
    source->SetSpatialBlend(0.0f);
    // The link first: its Awake registers before the manager's.
    go->AddComponent<game::RaceSoundLink>();
    auto* manager = go->AddComponent<game::SoundManager>();
    manager->audioSource = source;
    manager->defaultSounds = {SoundBank::Load("Sounds/CountdownBeep"), SoundBank::Load("Sounds/StartHorn"),
                              SoundBank::Load("Sounds/Checkpoint"), SoundBank::Load("Sounds/SpeedTrap")};
    // In this order: the derby plays them by index.
    for (const char* name : {"PowerUp", "Explosion", "Repair"})
        manager->additionalGameSounds.push_back({name, SoundBank::Load(std::string("Sounds/") + name)});
    manager->backgroundMusic = {SoundBank::Load("Music/DesertDrive"), SoundBank::Load("Music/DustDevil")};
    manager->musicStart = game::SoundManager::MusicStart::BeforeCountdown;
    manager->playMode = game::SoundManager::PlayMode::Random;
    manager->musicVolume = 0.25f;
    return go;
}

}  // namespace content
