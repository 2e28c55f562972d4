#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace eng {
class AudioClip;
class AudioSource;
}  // namespace eng

namespace game {

// One per race scene: the background music play list, the race's jingles, named extra sounds and
// positional one-shots, and the master volume on the listener.
class SoundManager : public eng::Behaviour {
public:
    enum class MusicStart { Immediate = 0, BeforeCountdown = 1, AfterCountdown = 2 };
    enum class PlayMode { Order = 0, Random = 1 };
    struct DefaultSounds {
        std::shared_ptr<eng::AudioClip> countdownSound, startRaceSound, checkpointSound, speedTrapSound;
    };
    struct AdditionalSound {
        std::string soundName;
        std::shared_ptr<eng::AudioClip> sound;
    };

    static inline SoundManager* instance = nullptr;

    eng::Ref<eng::AudioSource> audioSource;  // its own, for jingles and extra sounds
    DefaultSounds defaultSounds;
    std::vector<AdditionalSound> additionalGameSounds;
    MusicStart musicStart = MusicStart::Immediate;
    PlayMode playMode = PlayMode::Order;
    float musicVolume = 0.25f;
    std::vector<std::shared_ptr<eng::AudioClip>> backgroundMusic;
    eng::Ref<eng::AudioSource> bgmAudio;  // made by StartMusic
    int trackIndex = 0, lastIndex = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void StartMusic();
    void PlayMusicTrack(int index);  // an index outside the list plays nothing
    void NewRandomTrack();
    void PlayDefaultSound(const std::shared_ptr<eng::AudioClip>& clip);  // flat, whatever came before
    void PlaySound(const std::string& name, bool sound2D);
    void PlaySoundAtLocation(const std::string& name, eng::Vector3 position);
    void PlayClip(const std::shared_ptr<eng::AudioClip>& clip, eng::Vector3 position, float volume,
                  float minDistance);
    void PlayAdditionalSound(int index);  // out of range: nothing
    void SetVolume();
};

}  // namespace game
