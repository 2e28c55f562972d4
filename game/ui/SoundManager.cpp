/*
 * Runs a scene's background music and its one-off sounds through separate sources. StartMusic
 * creates the music source as a child object, and Update watches it and moves to the next track
 * whenever it has stopped. Jingles and named extras share audioSource, whose spatial blend is
 * changed by the calls that play on it, while sounds at a position get a source of their own. The
 * master volume sits on the listener and so scales all of them.
 */
#include "game/ui/SoundManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/store/PreferenceStore.h"

namespace game {

void SoundManager::Awake() {
    instance = this;
    // A source assigned beforehand is kept; only an empty reference falls back to the one on this
    // object.
    if (!audioSource) audioSource = GetComponent<eng::AudioSource>();
    SetVolume();
}

void SoundManager::Start() {
    // With the other two settings nothing starts here, and StartMusic has to be called when the
    // music is due.
    if (musicStart == MusicStart::Immediate) StartMusic();
}

void SoundManager::OnDestroy() {
    // Awake always takes the pointer over, so an older manager destroyed later must not clear the
    // newer one's.
    if (instance == this) instance = nullptr;
}

void SoundManager::SetVolume() {
    eng::AudioListener::SetVolume(
        eng::PreferenceStore::HasKey("MasterVolume") ? eng::PreferenceStore::GetFloat("MasterVolume") : 1.0f);
}

void SoundManager::StartMusic() {
    if (backgroundMusic.empty() || bgmAudio) return;  // a second start would stack a second player
    eng::GameObject* go = eng::GameObject::Create("Background Music", &transform());
    auto* source = go->AddComponent<eng::AudioSource>();
    source->SetPlayOnAwake(false);
    source->SetSpatialBlend(0.0f);
    // A single track loops by itself. With several, looping must be off, or the source would never
    // stop and Update would never advance.
    source->SetLoop(backgroundMusic.size() == 1);
    source->SetVolume(musicVolume);
    bgmAudio = source;
    if (playMode == PlayMode::Random)
        NewRandomTrack();
    else
        PlayMusicTrack(trackIndex = 0);
}

void SoundManager::PlayMusicTrack(int index) {
    eng::AudioSource* source = bgmAudio.get();
    if (!source || index < 0 || index >= static_cast<int>(backgroundMusic.size())) return;
    source->SetClip(backgroundMusic[static_cast<size_t>(index)]);
    source->Play();
    // Remembered for NewRandomTrack, which leaves this index out of its next draw.
    lastIndex = index;
}

void SoundManager::NewRandomTrack() {
    const int n = static_cast<int>(backgroundMusic.size());
    if (n == 0) return;
    int pick = 0;
    if (n > 1) {
        // One draw from the others, so it always ends and never repeats the track just heard.
        pick = eng::Random::Range(0, n - 1);
        // Steps over the last track: with 4 tracks and lastIndex 1, a draw of 0 stays 0, while 1
        // and 2 become 2 and 3.
        if (pick >= lastIndex) ++pick;
    }
    trackIndex = pick;
    PlayMusicTrack(pick);
}

void SoundManager::Update() {
    eng::AudioSource* source = bgmAudio.get();
    if (!source) return;
    if (!source->isPlaying() && !backgroundMusic.empty()) {
        if (playMode == PlayMode::Random) {
            NewRandomTrack();
        } else {
            // Wraps at the end of the list: three tracks play as 0, 1, 2, 0.
            trackIndex = trackIndex + 1 >= static_cast<int>(backgroundMusic.size()) ? 0 : trackIndex + 1;
            PlayMusicTrack(trackIndex);
        }
    }
    // Written each frame, so a change to musicVolume is heard during the current track.
    source->SetVolume(musicVolume);
}

void SoundManager::PlayDefaultSound(const std::shared_ptr<eng::AudioClip>& clip) {
    eng::AudioSource* source = audioSource.get();
    if (!source || !clip) return;
    // An extra sound may have left the source positional; jingles are always heard flat.
    source->SetSpatialBlend(0.0f);
    source->PlayOneShot(clip);
}

void SoundManager::PlaySound(const std::string& name, bool sound2D) {
    eng::AudioSource* source = audioSource.get();
    if (!source) return;
    // The blend belongs to the shared source and stays set after this call. There is no stop at
    // the first match below: entries sharing the name all play.
    source->SetSpatialBlend(sound2D ? 0.0f : 1.0f);
    for (const AdditionalSound& s : additionalGameSounds)
        if (s.soundName == name && s.sound) source->PlayOneShot(s.sound);
}

void SoundManager::PlaySoundAtLocation(const std::string& name, eng::Vector3 position) {
    for (const AdditionalSound& s : additionalGameSounds)
        if (s.soundName == name && s.sound) eng::AudioSource::PlayClipAtPoint(s.sound, position);
}

void SoundManager::PlayClip(const std::shared_ptr<eng::AudioClip>& clip, eng::Vector3 position, float volume,
                            float minDistance) {
    // "One shot audio", fully positional, gone when the clip ends (also on a paused screen).
    if (eng::AudioSource* source = eng::AudioSource::PlayClipAtPoint(clip, position, volume))
        source->SetMinDistance(minDistance);
}

void SoundManager::PlayAdditionalSound(int index) {
    // Checked before the cast, since a negative index would turn into a huge unsigned one.
    if (index < 0 || index >= static_cast<int>(additionalGameSounds.size())) return;
    eng::AudioSource* source = audioSource.get();
    const AdditionalSound& s = additionalGameSounds[static_cast<size_t>(index)];
    if (source && s.sound) source->PlayOneShot(s.sound);
}

}  // namespace game
