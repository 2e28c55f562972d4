#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace eng {

class AudioClip;
class AudioMixerGroup;
class AudioSystem;

// Plays a clip from its object's position. Spatial blend 0 is a flat interface sound, 1 is fully
// positional: its gain falls off with distance to the listener beyond minDistance (as minDistance /
// distance) and stops falling at maxDistance. Playback belongs to the engine's AudioSystem; the
// copy made by Instantiate copies the settings, never the playback.
class AudioSource : public Behaviour {
public:
    AudioSource() = default;
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    void SetClip(std::shared_ptr<AudioClip> clip);  // stops the current clip
    float volume() const { return volume_; }
    void SetVolume(float volume);  // clamped to 0..1
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);  // clamped to 0..3; also speeds playback up
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
    float spatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float blend);  // clamped to 0..1
    float minDistance() const { return minDistance_; }
    void SetMinDistance(float d);  // at least 0.01
    float maxDistance() const { return maxDistance_; }
    void SetMaxDistance(float d);  // at least minDistance
    bool mute() const { return mute_; }
    void SetMute(bool mute) { mute_ = mute; }
    const std::shared_ptr<AudioMixerGroup>& outputAudioMixerGroup() const { return group_; }
    void SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group) { group_ = std::move(group); }

    // Plays the clip from the start (restarting it if playing). Needs an enabled source on an
    // active object; a missing or empty clip plays nothing.
    void Play();
    void Stop();  // also stops one-shots
    void Pause();
    void UnPause();
    // Plays a clip on top of whatever plays, at volume x scale; not affected by Stop of the main clip
    // being replaced, ended by Stop.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
    // True while the clip or a one-shot plays (paused counts as not playing).
    bool isPlaying() const;
    // Seconds into the clip; SetTime seeks (clamped to the clip).
    float time() const;
    void SetTime(float seconds);

    // A temporary object "One shot audio" at a world position that plays the clip fully positional
    // and destroys itself when the clip ends. Returns the source (null for no clip).
    static AudioSource* PlayClipAtPoint(std::shared_ptr<AudioClip> clip, const Vector3& position,
                                        float volume = 1.0f);

    // The gain last given to the mix (volume, mute, mixer group, listener volume, distance).
    float effectiveGain() const { return effectiveGain_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;
    std::shared_ptr<AudioClip> clip_;
    std::shared_ptr<AudioMixerGroup> group_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    float spatialBlend_ = 0.0f;
    float minDistance_ = 1.0f;
    float maxDistance_ = 500.0f;
    bool loop_ = false;
    bool playOnAwake_ = true;
    bool mute_ = false;

    // Runtime: never copied.
    AudioSystem* system_ = nullptr;
    int voice_ = -1;  // main voice in the system, -1 none
    bool paused_ = false;
    bool destroyWhenDone_ = false;
    float effectiveGain_ = 0.0f;
    Vector3 pan_;  // direction to the source in listener space, scaled by the blend
};

}  // namespace eng
