/*
 * Holds a sound's settings and forwards playback requests to the AudioSystem the source is
 * registered with. OnEnable registers it and disabling or destruction unregisters it, so a null
 * system_ means nothing can play. The main clip is tracked by its voice index, which the system
 * resets to -1 when that voice ends, while one-shots are not tracked here at all. Volume, pitch
 * and distances are only stored, because the system reads them from the source; loop and pause
 * changes are pushed to the voice.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace eng {

// The runtime fields keep their defaults, so a copy starts unregistered and silent even when the
// original is playing. A new setting has to be added to this list by hand or copies will lose it.
AudioSource::AudioSource(const AudioSource& other)
    : Behaviour(other),
      clip_(other.clip_),
      group_(other.group_),
      volume_(other.volume_),
      pitch_(other.pitch_),
      spatialBlend_(other.spatialBlend_),
      minDistance_(other.minDistance_),
      maxDistance_(other.maxDistance_),
      loop_(other.loop_),
      playOnAwake_(other.playOnAwake_),
      mute_(other.mute_) {}

// The system keeps raw pointers to its sources, so this one must be taken out before its memory
// goes.
AudioSource::~AudioSource() {
    if (system_) system_->Unregister(*this);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    // This also resets voice_ to -1 through FinishVoice. Setting the clip already in use returns
    // above and does not interrupt it.
    if (system_ && voice_ >= 0) system_->StopVoice(voice_);
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    if (!std::isnan(volume)) volume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::SetPitch(float pitch) {
    if (!std::isnan(pitch)) pitch_ = std::clamp(pitch, 0.0f, 3.0f);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (system_ && voice_ >= 0) system_->SetVoiceLoop(voice_, loop);
}

void AudioSource::SetSpatialBlend(float blend) {
    if (!std::isnan(blend)) spatialBlend_ = std::clamp(blend, 0.0f, 1.0f);
}

void AudioSource::SetMinDistance(float d) {
    if (std::isnan(d)) return;
    minDistance_ = std::max(d, 0.01f);
    // Raising the minimum pushes the maximum along: a minimum of 600 with a maximum of 500 makes
    // both 600.
    maxDistance_ = std::max(maxDistance_, minDistance_);
}

void AudioSource::SetMaxDistance(float d) {
    if (!std::isnan(d)) maxDistance_ = std::max(d, minDistance_);
}

void AudioSource::Play() {
    if (!system_) {
        // Disabled, on an inactive object, or a template: stays silent.
        if (isAwake()) Log::WarningOnce("AudioSource.disabled", "Can not play a disabled audio source");
        return;
    }
    // Only the main voice is restarted; one-shots from this source play on.
    if (voice_ >= 0) system_->StopVoice(voice_);
    paused_ = false;
    // The result is -1 for a missing or empty clip, which leaves the source with no main voice.
    voice_ = system_->StartVoice(*this, clip_, 1.0f, loop_, false);
}

void AudioSource::Stop() {
    paused_ = false;
    if (system_) system_->StopVoices(*this);
}

void AudioSource::Pause() {
    if (!system_ || voice_ < 0) return;
    paused_ = true;
    system_->SetVoicePaused(voice_, true);
}

void AudioSource::UnPause() {
    if (!system_ || voice_ < 0 || !paused_) return;
    paused_ = false;
    system_->SetVoicePaused(voice_, false);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!system_) {
        if (isAwake()) Log::WarningOnce("AudioSource.disabled", "Can not play a disabled audio source");
        return;
    }
    // The returned index is dropped, so Pause, SetTime and SetClip do not reach a one-shot. The
    // system finds it by its owner instead when everything is stopped.
    system_->StartVoice(*this, clip, std::max(volumeScale, 0.0f), false, true);
}

bool AudioSource::isPlaying() const {
    return system_ && system_->anyVoicePlaying(*this);
}

float AudioSource::time() const {
    return system_ && voice_ >= 0 ? static_cast<float>(system_->voiceTime(voice_)) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
    if (system_ && voice_ >= 0 && !std::isnan(seconds)) system_->SetVoiceTime(voice_, seconds);
}

AudioSource* AudioSource::PlayClipAtPoint(std::shared_ptr<AudioClip> clip, const Vector3& position,
                                          float volume) {
    if (!clip) return nullptr;
    GameObject* go = GameObject::Create("One shot audio");
    go->transform().SetPosition(position);
    AudioSource* s = go->AddComponent<AudioSource>();
    // If AddComponent has already run OnEnable, clip_ was still null then, so nothing started
    // before these settings were in place.
    s->playOnAwake_ = false;
    s->clip_ = std::move(clip);
    s->spatialBlend_ = 1.0f;
    s->SetVolume(volume);
    s->destroyWhenDone_ = true;
    if (s->system_) {
        s->Play();
        if (s->voice_ < 0) Object::Destroy(go);  // an empty clip ends at once
    } else {
        s->playOnAwake_ = true;  // hooks are held (a scene is being built): play when it wakes
    }
    return s;
}

void AudioSource::Awake() {}

void AudioSource::OnEnable() {
    AudioSystem* sys = AudioSystem::current();
    if (!sys) return;
    sys->Register(*this);
    // Registration comes first because Play does nothing while system_ is null.
    if (playOnAwake_ && clip_) {
        Play();
        // With no voice started, AdvanceVoices would never see one end, so the temporary object
        // has to be removed here.
        if (destroyWhenDone_ && voice_ < 0) Object::Destroy(&gameObject());
    }
}

void AudioSource::OnDisable() {
    paused_ = false;
    // Unregistering ends all of this source's voices, so enabling it again never resumes an old
    // position.
    if (system_) system_->Unregister(*this);
}

void AudioSource::OnDestroy() {
    if (system_) system_->Unregister(*this);
}

}  // namespace eng
