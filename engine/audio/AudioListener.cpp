/*
 * Keeps no state here: volume and enable or disable events are passed on to the AudioSystem, and
 * without one a set volume is dropped, not kept for later.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"

namespace eng {

float AudioListener::volume() {
    AudioSystem* sys = AudioSystem::current();
    return sys ? sys->listenerVolume() : 1.0f;
}

void AudioListener::SetVolume(float volume) {
    if (AudioSystem* sys = AudioSystem::current()) sys->SetListenerVolume(volume);
}

void AudioListener::OnEnable() {
    if (AudioSystem* sys = AudioSystem::current()) sys->ListenerEnabled(*this);
}

void AudioListener::OnDisable() {
    if (AudioSystem* sys = AudioSystem::find()) sys->ListenerDisabled(*this);
}

}  // namespace eng
