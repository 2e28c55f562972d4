/*
 * Keeps a pool of voices, one for each playing clip, and runs each on an OpenAL source or, when it
 * has none, by counting clip frames in engine time. Sources refer to their main voice by index,
 * and the system resets that index when the voice ends. BeginFrame moves voices on, recycles ended
 * ones and destroys temporary one-shot objects; EndFrame works out gains and passes them to the
 * device. Sources are held as raw pointers, so each must be unregistered before it goes away.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/OpenAlDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace eng {

namespace {

// ALSOFT_DRIVERS=null asks for no output: skip OpenAL altogether and keep exact engine time.
bool NullDriverRequested() {
    const char* d = std::getenv("ALSOFT_DRIVERS");
    return d && std::strcmp(d, "null") == 0;
}

}  // namespace

AudioSystem* AudioSystem::current() {
    Engine* e = Engine::currentOrNull();
    return e ? &e->GetSystem<AudioSystem>() : nullptr;
}

AudioSystem* AudioSystem::find() {
    Engine* e = Engine::currentOrNull();
    return e ? e->FindSystem<AudioSystem>() : nullptr;
}

AudioSystem::AudioSystem() {
    // When al_ stays null, every voice is timed by the engine instead; the other methods test it
    // before using the device.
    if (useDevice_ && !NullDriverRequested()) al_ = OpenAlDevice::Open();
    if (al_)
        Log::Info("Audio: OpenAL device \"" + al_->name() + "\"");
    else
        Log::Info("Audio: no output device; sounds are tracked silently");
}

AudioSystem::~AudioSystem() {
    // Sources can outlive the system. Clearing their pointers turns their later calls, including
    // the one in their destructor, into no-ops.
    for (AudioSource* s : sources_) {
        s->system_ = nullptr;
        s->voice_ = -1;
    }
    if (al_)
        for (Voice& v : voices_)
            if (v.alSource) al_->ReleaseSource(v.alSource);
}

bool AudioSystem::hasDevice() const {
    return al_ != nullptr;
}
std::string AudioSystem::backendName() const {
    return al_ ? "OpenAL (" + al_->name() + ")" : "null";
}
void AudioSystem::SetListenerVolume(float v) {
    listenerVolume_ = std::isnan(v) ? listenerVolume_ : std::clamp(v, 0.0f, 1.0f);
}

// Paused voices are counted too, because playing stays set until the voice is finished.
int AudioSystem::playingVoiceCount() const {
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.playing; }));
}

void AudioSystem::Register(AudioSource& s) {
    // Prevents a second entry in sources_ when an already registered source is enabled again.
    if (s.system_ == this) return;
    s.system_ = this;
    sources_.push_back(&s);
}

void AudioSystem::Unregister(AudioSource& s) {
    if (s.system_ != this) return;
    // Voices go first, so none is left with an owner pointer to a source that may be about to be
    // destroyed.
    StopVoices(s);
    sources_.erase(std::remove(sources_.begin(), sources_.end(), &s), sources_.end());
    s.system_ = nullptr;
}

// Takes a free slot or adds one and returns its index. The pool never shrinks, so indices stay in
// range, but growing it can move the voices: don't hold a Voice reference across this call.
int AudioSystem::StartVoice(AudioSource& s, const std::shared_ptr<AudioClip>& clip, float volumeScale,
                            bool loop, bool oneShot) {
    if (!clip || clip->samples() <= 0) return -1;  // nothing to play: ends at once
    int index;
    if (!freeVoices_.empty()) {
        index = freeVoices_.back();
        freeVoices_.pop_back();
    } else {
        index = static_cast<int>(voices_.size());
        voices_.emplace_back();
    }
    Voice& v = voices_[static_cast<size_t>(index)];
    v = Voice{};
    v.used = v.playing = true;
    v.loop = loop && !oneShot;
    v.oneShot = oneShot;
    v.owner = &s;
    v.clip = clip;
    v.volumeScale = volumeScale;
    if (al_) {
        v.alSource = al_->AcquireSource();
        // If the device can't play the clip, alSource returns to 0 and the voice is timed by the
        // engine, so it still ends on schedule.
        if (v.alSource && !al_->Play(v.alSource, clip, v.loop, 0.0)) {
            al_->ReleaseSource(v.alSource);
            v.alSource = 0;
        }
    }
    return index;
}

void AudioSystem::FinishVoice(int index) {
    Voice& v = voices_[static_cast<size_t>(index)];
    // Finishing a free slot again would list its index twice in freeVoices_, and two sounds would
    // then share one voice.
    if (!v.used) return;
    if (al_ && v.alSource) al_->ReleaseSource(v.alSource);
    // The owner is saved because the reset below wipes it. Its voice_ is cleared only if it names
    // this slot, so an ending one-shot leaves the main voice alone.
    AudioSource* owner = v.owner;
    v = Voice{};
    freeVoices_.push_back(index);
    if (owner && owner->voice_ == index) owner->voice_ = -1;
}

void AudioSystem::StopVoice(int voice) {
    if (voice >= 0 && voice < static_cast<int>(voices_.size())) FinishVoice(voice);
}

void AudioSystem::StopVoices(AudioSource& s) {
    for (size_t i = 0; i < voices_.size(); ++i)
        if (voices_[i].used && voices_[i].owner == &s) FinishVoice(static_cast<int>(i));
    s.voice_ = -1;
}

void AudioSystem::SetVoicePaused(int voice, bool paused) {
    if (voice < 0 || voice >= static_cast<int>(voices_.size()) || !voices_[voice].used) return;
    Voice& v = voices_[static_cast<size_t>(voice)];
    if (v.paused == paused) return;
    v.paused = paused;
    if (al_ && v.alSource) al_->SetPaused(v.alSource, paused);
}

bool AudioSystem::voicePlaying(int voice) const {
    if (voice < 0 || voice >= static_cast<int>(voices_.size())) return false;
    const Voice& v = voices_[static_cast<size_t>(voice)];
    return v.used && v.playing && !v.paused;
}

bool AudioSystem::anyVoicePlaying(const AudioSource& s) const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const Voice& v) { return v.used && v.owner == &s && v.playing && !v.paused; });
}

double AudioSystem::voiceTime(int voice) const {
    if (voice < 0 || voice >= static_cast<int>(voices_.size()) || !voices_[voice].used) return 0.0;
    const Voice& v = voices_[static_cast<size_t>(voice)];
    // The device keeps its own position; v.frame is not advanced for such voices.
    if (al_ && v.alSource) return al_->Offset(v.alSource);
    return v.frame / v.clip->frequency();
}

void AudioSystem::SetVoiceTime(int voice, double seconds) {
    if (voice < 0 || voice >= static_cast<int>(voices_.size()) || !voices_[voice].used) return;
    Voice& v = voices_[static_cast<size_t>(voice)];
    const double t = std::clamp(seconds, 0.0, v.clip->lengthAsDouble());
    // Both positions are set: the frame count for engine timing and the offset for the device.
    v.frame = t * v.clip->frequency();
    if (al_ && v.alSource) al_->SetOffset(v.alSource, t);
}

void AudioSystem::SetVoiceLoop(int voice, bool loop) {
    if (voice < 0 || voice >= static_cast<int>(voices_.size()) || !voices_[voice].used) return;
    Voice& v = voices_[static_cast<size_t>(voice)];
    if (v.oneShot) return;
    v.loop = loop;
    if (al_ && v.alSource) al_->SetLoop(v.alSource, loop);
}

void AudioSystem::ListenerEnabled(AudioListener& l) {
    // Removing the listener before adding it again puts the latest enabled one last without
    // duplicates, and drops references that have gone dead.
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [&](const Ref<AudioListener>& r) { return !r || r.get() == &l; }),
                     listeners_.end());
    listeners_.emplace_back(&l);
    if (listeners_.size() > 1)
        Log::WarningOnce("AudioListener.many", "There are " + std::to_string(listeners_.size()) +
                                                   " audio listeners; the last enabled one is heard");
}

void AudioSystem::ListenerDisabled(AudioListener& l) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [&](const Ref<AudioListener>& r) { return !r || r.get() == &l; }),
                     listeners_.end());
}

AudioListener* AudioSystem::activeListener() const {
    // Searches from the newest back, so an inactive listener gives way to the one enabled before
    // it.
    for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it)
        if (*it && (*it)->isActiveAndEnabled()) return it->get();
    return nullptr;
}

void AudioSystem::BeginFrame() {
    AdvanceVoices(Time::unscaledDeltaTime());
    // Runs on every 600th frame, which is about every 10 seconds at 60 frames per second.
    if (al_ && (++frames_ % 600) == 0) al_->CollectBuffers();
}

// Moves each unpaused voice on by dt seconds and finishes those that have ended. Finishing only
// resets a slot and never resizes voices_, so walking by index stays valid.
void AudioSystem::AdvanceVoices(double dt) {
    finishedOneShots_.clear();
    for (size_t i = 0; i < voices_.size(); ++i) {
        Voice& v = voices_[i];
        if (!v.used || v.paused) continue;
        bool ended = false;
        if (al_ && v.alSource) {
            ended = !v.loop && al_->IsStopped(v.alSource);
        } else {
            const double pitch = v.owner ? v.owner->pitch_ : 1.0;
            // One second of a 44100 Hz clip at pitch 2 is used up in 0.5 s. Pitch 0 holds the
            // voice in place.
            v.frame += dt * v.clip->frequency() * pitch;
            const double frames = static_cast<double>(v.clip->samples());
            // Half a sample of slack: frame times summed in float must still end on the last frame.
            if (v.frame + 0.5 >= frames) {
                // The remainder carries the overshoot into the next round: frame 1010 of a
                // 1000-frame loop continues at 10.
                if (v.loop)
                    v.frame = std::fmod(v.frame, frames);
                else
                    ended = true;
            }
        }
        if (!ended) continue;
        AudioSource* owner = v.owner;
        // This has to be read before FinishVoice, which sets the owner's voice_ to -1.
        const bool mainVoice = owner && owner->voice_ == static_cast<int>(i);
        FinishVoice(static_cast<int>(i));
        // Owners are collected here and destroyed after the loop, since destroying one can
        // unregister it and change voices. The Ref lets the second pass skip a source that is
        // already gone.
        if (owner && owner->destroyWhenDone_ && (mainVoice || !anyVoicePlaying(*owner)))
            finishedOneShots_.emplace_back(owner);
    }
    // Temporary one-shot objects live exactly as long as their clip.
    for (auto& r : finishedOneShots_)
        if (r && !anyVoicePlaying(*r)) Object::Destroy(&r->gameObject());
    finishedOneShots_.clear();
}

float AudioSystem::DistanceGain(const AudioSource& s, float distance) {
    const float minD = s.minDistance_, maxD = std::max(s.maxDistance_, s.minDistance_);
    if (distance <= minD) return 1.0f;
    // With a minimum of 1, a distance of 4 gives 0.25; past a maximum of 500 the gain stays at
    // 0.002.
    return minD / std::min(distance, maxD);
}

void AudioSystem::EndFrame() {
    ApplyMix();
}

void AudioSystem::ApplyMix() {
    AudioListener* listener = activeListener();
    Vector3 lp;
    Quaternion inv = Quaternion::identity();
    // Without a listener the mix is heard from the world origin with no rotation.
    if (listener) {
        lp = listener->transform().position();
        inv = Quaternion::Inverse(listener->transform().rotation());
    }
    // Gains are worked out per source once, then given to each of its voices.
    for (AudioSource* s : sources_) {
        float gain = s->mute_ ? 0.0f : s->volume_ * listenerVolume_;
        if (s->group_) gain *= s->group_->effectiveGain();
        Vector3 pan;
        const float blend = s->spatialBlend_;
        if (blend > 0.0f && gain > 0.0f) {
            // The inverse rotation turns the world offset into the listener's own axes, which the
            // pan direction needs.
            const Vector3 rel = inv * (s->transform().position() - lp);
            const float d = rel.magnitude();
            // Blends flat and positional gain: a blend of 0.5 with a distance gain of 0.25 gives
            // 0.5 + 0.125 = 0.625.
            gain *= (1.0f - blend) + blend * DistanceGain(*s, d);
            // A source at the listener's position has no direction, and dividing by a distance
            // near zero is avoided; its pan stays zero.
            if (d > 1e-4f) pan = rel / d * blend;
        }
        s->effectiveGain_ = gain;
        s->pan_ = pan;
    }
    // The return comes only after the gains are stored, so effectiveGain() on a source is up to
    // date without a device as well.
    if (!al_) return;
    for (Voice& v : voices_) {
        if (!v.used || !v.alSource || !v.owner) continue;
        // The one-shot scale is applied per voice here, so the gain a source reports does not
        // include it.
        al_->SetParams(v.alSource, v.owner->effectiveGain_ * v.volumeScale, v.owner->pitch_, v.owner->pan_);
    }
}

}  // namespace eng
