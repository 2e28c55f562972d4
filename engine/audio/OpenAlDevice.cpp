/*
 * Plays clips through OpenAL, using pooled sources and one cached buffer per clip. A caller
 * acquires a source, plays a clip on it, controls it by its number and releases it, which puts it
 * on a free list for the next voice. A source is listed in either playing_ or freeSources_, and
 * the destructor joins the two to delete them all. The buffer cache is keyed by clip address and
 * holds weak references, so it does not keep clips alive.
 */
#include "engine/audio/OpenAlDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace eng {

std::unique_ptr<OpenAlDevice> OpenAlDevice::Open() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) return nullptr;
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    std::unique_ptr<OpenAlDevice> d(new OpenAlDevice());
    d->device_ = device;
    d->context_ = context;
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    d->name_ = name ? name : "OpenAL";
    alDistanceModel(AL_NONE);  // distance gain is ours
    alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
    return d;
}

// Sources go before buffers because OpenAL refuses to delete a buffer still attached to a source.
// The context must stop being current before it is destroyed.
OpenAlDevice::~OpenAlDevice() {
    for (auto& [source, clip] : playing_) alSourceStop(source);
    std::vector<ALuint> all = freeSources_;
    for (auto& [source, clip] : playing_) all.push_back(source);
    if (!all.empty()) alDeleteSources(static_cast<ALsizei>(all.size()), all.data());
    for (auto& [key, b] : buffers_) alDeleteBuffers(1, &b.id);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
    alcCloseDevice(static_cast<ALCdevice*>(device_));
}

uint32_t OpenAlDevice::AcquireSource() {
    ALuint s = 0;
    if (!freeSources_.empty()) {
        s = freeSources_.back();
        freeSources_.pop_back();
    } else {
        // Clears any earlier error, so the check below speaks for alGenSources alone.
        alGetError();
        alGenSources(1, &s);
        if (alGetError() != AL_NO_ERROR) return 0;
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    }
    // The null entry marks the source as in use before Play gives it a clip, so the destructor
    // finds it.
    playing_[s] = nullptr;
    return s;
}

void OpenAlDevice::ReleaseSource(uint32_t source) {
    if (!source) return;
    alSourceStop(source);
    // Detached before the clip reference goes, so a later CollectBuffers can delete the buffer.
    alSourcei(source, AL_BUFFER, 0);
    playing_.erase(source);
    freeSources_.push_back(source);
}

uint32_t OpenAlDevice::BufferFor(const std::shared_ptr<AudioClip>& clip) {
    auto it = buffers_.find(clip.get());
    if (it != buffers_.end()) {
        if (it->second.clip.lock() == clip) return it->second.id;
        alDeleteBuffers(1, &it->second.id);  // a dead clip's address was reused
        buffers_.erase(it);
    }
    // Samples are clamped, then scaled to 16 bits: 1.0 gives 32767, -1.0 gives -32767, and 2.0 is
    // clipped to 32767.
    std::vector<int16_t> pcm(clip->data().size());
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<int16_t>(std::lrint(std::clamp(clip->data()[i], -1.0f, 1.0f) * 32767.0f));
    ALuint id = 0;
    alGetError();
    alGenBuffers(1, &id);
    alBufferData(id, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), clip->frequency());
    // A failed upload is not cached, so the next Play of this clip tries again.
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &id);
        Log::WarningOnce("OpenAL buffer " + clip->name(),
                         "OpenAL could not load the clip \"" + clip->name() + "\"");
        return 0;
    }
    buffers_[clip.get()] = Buffer{clip, id};
    return id;
}

bool OpenAlDevice::Play(uint32_t source, const std::shared_ptr<AudioClip>& clip, bool loop,
                        double offsetSeconds) {
    ALuint buffer = BufferFor(clip);
    if (!buffer) return false;
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    // The offset applies to the attached buffer, so it is set after AL_BUFFER.
    if (offsetSeconds > 0.0) alSourcef(source, AL_SEC_OFFSET, static_cast<float>(offsetSeconds));
    alSourcePlay(source);
    // Holding the clip keeps its weak reference alive, so CollectBuffers leaves the attached
    // buffer alone. Stop does not drop it; ReleaseSource or another Play does.
    playing_[source] = clip;
    return true;
}

void OpenAlDevice::Stop(uint32_t source) {
    alSourceStop(source);
}

// Unpausing is a plain play call: a paused source resumes where it was, but one already playing or
// stopped starts from the beginning.
void OpenAlDevice::SetPaused(uint32_t source, bool paused) {
    if (paused)
        alSourcePause(source);
    else
        alSourcePlay(source);
}

bool OpenAlDevice::IsStopped(uint32_t source) const {
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    // A source that was never played reports AL_INITIAL and counts as stopped; a paused one does
    // not.
    return state == AL_STOPPED || state == AL_INITIAL;
}

double OpenAlDevice::Offset(uint32_t source) const {
    ALfloat t = 0.0f;
    alGetSourcef(source, AL_SEC_OFFSET, &t);
    return t;
}

void OpenAlDevice::SetOffset(uint32_t source, double seconds) {
    alSourcef(source, AL_SEC_OFFSET, static_cast<float>(seconds));
}

void OpenAlDevice::SetLoop(uint32_t source, bool loop) {
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void OpenAlDevice::SetParams(uint32_t source, float gain, float pitch, const Vector3& pan) {
    alSourcef(source, AL_GAIN, gain);
    alSourcef(source, AL_PITCH, std::max(pitch, 0.001f));
    // OpenAL's listener looks down -Z with +X right; ours looks down +Z.
    alSource3f(source, AL_POSITION, pan.x, pan.y, -pan.z);
}

void OpenAlDevice::CollectBuffers() {
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.id);
            it = buffers_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace eng
