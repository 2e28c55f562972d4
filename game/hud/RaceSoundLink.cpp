/*
 * Forwards race music and jingle requests to the SoundManager on the same object, and lets
 * motorbikes play clips through SoundManager::instance. Awake installs both hooks and OnDestroy
 * takes them out.
 */
#include "game/hud/RaceSoundLink.h"

#include "engine/core/GameObject.h"
#include "game/ui/SoundManager.h"
#include "game/vehicles/Motorbike_Controller.h"

namespace game {

SoundManager* RaceSoundLink::Manager() const { return GetComponent<SoundManager>(); }

// In Awake: the race manager reads the music start in its own Start.
void RaceSoundLink::Awake() {
    RaceLinks::sounds = this;
    // The lambda captures nothing and looks the manager up on each call, so a clip requested while
    // there is none is dropped.
    Motorbike_Controller::playClip = [](const std::shared_ptr<eng::AudioClip>& clip, eng::Vector3 point,
                                        float volume, float minDistance) {
        if (SoundManager::instance) SoundManager::instance->PlayClip(clip, point, volume, minDistance);
    };
}

void RaceSoundLink::OnDestroy() {
    // If another link has registered since, both hooks are left to it.
    if (RaceLinks::sounds == this) {
        RaceLinks::sounds = nullptr;
        Motorbike_Controller::playClip = nullptr;
    }
}

RaceLinks::Sounds::MusicStart RaceSoundLink::musicStart() const {
    const SoundManager* m = Manager();
    // The cast goes by number, so both MusicStart enumerations must keep matching values, here and
    // in SetMusicStart.
    return m ? static_cast<MusicStart>(static_cast<int>(m->musicStart)) : MusicStart::Immediate;
}

void RaceSoundLink::SetMusicStart(MusicStart start) {
    if (SoundManager* m = Manager()) m->musicStart = static_cast<SoundManager::MusicStart>(static_cast<int>(start));
}

void RaceSoundLink::StartMusic() {
    if (SoundManager* m = Manager()) m->StartMusic();
}

void RaceSoundLink::PlayDefaultSound(DefaultSound s) {
    SoundManager* m = Manager();
    if (!m) return;
    // A reference, so picking one sound does not copy the whole set.
    const SoundManager::DefaultSounds& d = m->defaultSounds;
    switch (s) {
        case DefaultSound::Countdown: m->PlayDefaultSound(d.countdownSound); break;
        case DefaultSound::StartRace: m->PlayDefaultSound(d.startRaceSound); break;
        case DefaultSound::Checkpoint: m->PlayDefaultSound(d.checkpointSound); break;
        case DefaultSound::SpeedTrap: m->PlayDefaultSound(d.speedTrapSound); break;
    }
}

}  // namespace game
