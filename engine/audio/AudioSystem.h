#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace eng {

class AudioClip;
class AudioListener;
class AudioSource;
class OpenAlDevice;

// The engine's sound: voices of playing clips and the output backend. With OpenAL Soft and a device,
// sounds play through it; with no device (or ALSOFT_DRIVERS=null) the null backend keeps every
// voice's position in unscaled engine time, so a clip stops exactly when its length has passed.
// Voice times advance at the start of a frame; gains and positions go to the mix at its end.
class AudioSystem : public EngineSystem {
public:
    AudioSystem();
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    static AudioSystem* current();  // created on first use; null with no engine
    static AudioSystem* find();
    // Whether new audio systems may open a device (false: always the null backend, e.g. --no-audio).
    static void SetUseDevice(bool use) { useDevice_ = use; }

    int order() const override { return 100; }
    void BeginFrame() override;
    void EndFrame() override;

    bool hasDevice() const;           // false: the null backend
    std::string backendName() const;  // "OpenAL (<device>)" or "null"
    float listenerVolume() const { return listenerVolume_; }
    void SetListenerVolume(float v);
    int playingVoiceCount() const;

    // Source side.
    void Register(AudioSource& s);
    void Unregister(AudioSource& s);
    int StartVoice(AudioSource& s, const std::shared_ptr<AudioClip>& clip, float volumeScale, bool loop,
                   bool oneShot);
    void StopVoices(AudioSource& s);  // main voice and one-shots
    void StopVoice(int voice);
    void SetVoicePaused(int voice, bool paused);
    bool voicePlaying(int voice) const;
    bool anyVoicePlaying(const AudioSource& s) const;
    double voiceTime(int voice) const;  // seconds into the clip
    void SetVoiceTime(int voice, double seconds);
    void SetVoiceLoop(int voice, bool loop);

    // Listener side.
    void ListenerEnabled(AudioListener& l);
    void ListenerDisabled(AudioListener& l);
    AudioListener* activeListener() const;

private:
    struct Voice {
        bool used = false;
        bool playing = false;
        bool paused = false;
        bool loop = false;
        bool oneShot = false;
        AudioSource* owner = nullptr;
        std::shared_ptr<AudioClip> clip;
        double frame = 0.0;  // position in clip frames (null backend)
        float volumeScale = 1.0f;
        uint32_t alSource = 0;  // 0: tracked in engine time
    };

    void AdvanceVoices(double dt);
    void FinishVoice(int index);
    void ApplyMix();
    static float DistanceGain(const AudioSource& s, float distance);

    std::vector<Voice> voices_;
    std::vector<int> freeVoices_;
    std::vector<AudioSource*> sources_;
    std::vector<Ref<AudioListener>> listeners_;  // in enable order; the last is active
    std::vector<Ref<AudioSource>> finishedOneShots_;
    float listenerVolume_ = 1.0f;
    static inline bool useDevice_ = true;
    std::unique_ptr<OpenAlDevice> al_;
    uint64_t frames_ = 0;
};

}  // namespace eng
