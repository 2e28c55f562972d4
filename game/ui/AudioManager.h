#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace game {

// The one persistent player of interface sounds and menu music, on two mixer groups whose
// volumes the settings sliders keep in the store.
class AudioManager : public eng::Behaviour {
public:
    struct AudioSources {
        std::string name;
        std::shared_ptr<eng::AudioClip> clip;
        float volume = 1, pitch = 1;
        bool playOnAwake = false, loop = false;
        eng::Ref<eng::AudioSource> source;
    };
    static inline AudioManager* instance = nullptr;
    std::shared_ptr<eng::AudioMixerGroup> vfxMixer, bgMixer;
    std::vector<AudioSources> vfxSounds, bgSounds;
    std::string setMusicVal = "setMusicVal", setVfxVal = "setVfxVal";

    void Awake() override;
    void OnDestroy() override;
    void PlayVFXAudio(const std::string& name);
    void PlayBGAudio(const std::string& name);
    void StopVfxAudio(const std::string& name);
    void StopBgAudio(const std::string& name);
    void playButton();
    void playCarPaintAudio();
    void playMenuNosAudio();
    void playAchievmentAudio();
    void stopMenuNosAudio();
    void changeMainBGVolume();
    void changeVfxVolume();
    float getMusicSliderVal() const;
    float getVfxSliderVal() const;
    void setMusicSliderVal(float value);
    void setVfxSliderVal(float value);
    eng::AudioSource* SourceOf(const std::string& name) const;  // the record's source, or null
};

}  // namespace game
