/*
 * Plays named sounds from two lists, effects and background music, each through its own mixer
 * group. Awake keeps one instance across scenes and gives every record in both lists an audio
 * source, which the play and stop calls then find by name. Volume takes two steps: the slider
 * setters only store a level, and changeMainBGVolume or changeVfxVolume reads it back and sends it
 * to the mixer. A new slider value is therefore not heard until the matching change call runs.
 */
#include "game/ui/AudioManager.h"

#include <algorithm>

#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/store/PreferenceStore.h"

using eng::PreferenceStore;

namespace game {

namespace {

// The volume sliders run from -40 dB to unity; their bottom stop is silence, not merely quiet.
constexpr float kSliderBottom = -40.0f;
// Works in decibels: -40 or less is stored as -80, -12 stays -12, and 3 is cut to 0 so that a
// slider never amplifies.
float StoredLevel(float value) {
    return value <= kSliderBottom ? -80.0f : std::min(value, 0.0f);
}

// The first record wins when a name occurs twice. The pointer goes into the vector itself, so it
// must not be kept across a change to the list.
AudioManager::AudioSources* Find(std::vector<AudioManager::AudioSources>& list, const std::string& name) {
    for (auto& record : list)
        if (record.name == name) return &record;
    return nullptr;
}

// A level never stored counts as 0 dB, which is full volume. The mixer has to expose a parameter
// named "vol" for this to take effect.
void Apply(const std::shared_ptr<eng::AudioMixerGroup>& group, const std::string& key) {
    if (!group) return;
    if (auto mixer = group->audioMixer()) mixer->SetFloat("vol", PreferenceStore::GetFloat(key, 0.0f));
}

}  // namespace

void AudioManager::Awake() {
    if (instance && instance != this) {
        // The first one keeps playing; this copy came with a later scene.
        eng::Object::Destroy(&gameObject());
        return;
    }
    instance = this;
    eng::DontDestroyOnLoad(&gameObject());
    auto makeSource = [this](AudioSources& record, const std::shared_ptr<eng::AudioMixerGroup>& group) {
        auto* source = gameObject().AddComponent<eng::AudioSource>();
        source->SetPlayOnAwake(false);
        source->SetClip(record.clip);
        source->SetVolume(record.volume);
        source->SetPitch(record.pitch);
        source->SetLoop(record.loop);
        source->SetSpatialBlend(0.0f);
        source->SetOutputAudioMixerGroup(group);
        source->SetPlayOnAwake(record.playOnAwake);
        record.source = source;
        return source;
    };
    for (auto& record : vfxSounds) {
        auto* source = makeSource(record, vfxMixer);
        if (record.playOnAwake) source->Play();
    }
    // Music stays silent until PlayBGAudio asks for a track, even when its record is marked to
    // play on awake.
    for (auto& record : bgSounds) makeSource(record, bgMixer)->Stop();
    changeVfxVolume();
    changeMainBGVolume();
}

// A duplicate destroyed by Awake also ends up here; the test keeps it from clearing the pointer to
// the surviving instance.
void AudioManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void AudioManager::PlayVFXAudio(const std::string& name) {
    AudioSources* record = Find(vfxSounds, name);
    if (!record) return eng::Log::Warning("Audio not found");
    if (auto* source = record->source.get()) source->Play();
}

void AudioManager::PlayBGAudio(const std::string& name) {
    AudioSources* record = Find(bgSounds, name);
    // Leaving before the loop means an unknown name does not silence the music already on.
    if (!record) return eng::Log::Warning("Audio not found");
    // Coming back to the menu finds its music already on: it carries on rather than starting over.
    for (auto& other : bgSounds)
        if (&other != record)
            if (auto* source = other.source.get()) source->Stop();
    auto* source = record->source.get();
    if (source && !source->isPlaying()) source->Play();
}

void AudioManager::StopVfxAudio(const std::string& name) {
    AudioSources* record = Find(vfxSounds, name);
    if (!record) return eng::Log::Warning("Audio not found");
    if (auto* source = record->source.get()) source->Stop();
}

void AudioManager::StopBgAudio(const std::string& name) {
    AudioSources* record = Find(bgSounds, name);
    if (!record) return eng::Log::Warning("Audio not found");
    if (auto* source = record->source.get()) source->Stop();
}

void AudioManager::playButton() {
    PlayVFXAudio("Button");
}
void AudioManager::playCarPaintAudio() {
    PlayVFXAudio("CarPaint");
}
void AudioManager::playMenuNosAudio() {
    PlayVFXAudio("MenuNos");
}
void AudioManager::playAchievmentAudio() {
    PlayVFXAudio("ach");
}
void AudioManager::stopMenuNosAudio() {
    StopVfxAudio("MenuNos");
}

void AudioManager::changeMainBGVolume() {
    Apply(bgMixer, setMusicVal);
}
void AudioManager::changeVfxVolume() {
    Apply(vfxMixer, setVfxVal);
}

// Gives back the stored level, so after the bottom stop this is -80 and not the slider's own -40.
float AudioManager::getMusicSliderVal() const {
    return PreferenceStore::GetFloat(setMusicVal, 0.0f);
}
float AudioManager::getVfxSliderVal() const {
    return PreferenceStore::GetFloat(setVfxVal, 0.0f);
}

void AudioManager::setMusicSliderVal(float value) {
    PreferenceStore::SetFloat(setMusicVal, StoredLevel(value));
}
void AudioManager::setVfxSliderVal(float value) {
    PreferenceStore::SetFloat(setVfxVal, StoredLevel(value));
}

// Effects are searched first, so a name present in both lists gives the effect's source. Unlike
// the play calls, an unknown name logs nothing.
eng::AudioSource* AudioManager::SourceOf(const std::string& name) const {
    for (const auto* list : {&vfxSounds, &bgSounds})
        for (const auto& record : *list)
            if (record.name == name) return record.source.get();
    return nullptr;
}

}  // namespace game
