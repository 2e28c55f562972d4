#include "game/ui/AudioManager.h"

namespace game {

void AudioManager::Awake() {}
void AudioManager::OnDestroy() {}
void AudioManager::PlayVFXAudio(const std::string&) {}
void AudioManager::PlayBGAudio(const std::string&) {}
void AudioManager::StopVfxAudio(const std::string&) {}
void AudioManager::StopBgAudio(const std::string&) {}
void AudioManager::playButton() {}
void AudioManager::playCarPaintAudio() {}
void AudioManager::playMenuNosAudio() {}
void AudioManager::playAchievmentAudio() {}
void AudioManager::stopMenuNosAudio() {}
void AudioManager::changeMainBGVolume() {}
void AudioManager::changeVfxVolume() {}
float AudioManager::getMusicSliderVal() const {
    return 0.0f;
}
float AudioManager::getVfxSliderVal() const {
    return 0.0f;
}
void AudioManager::setMusicSliderVal(float) {}
void AudioManager::setVfxSliderVal(float) {}
eng::AudioSource* AudioManager::SourceOf(const std::string&) const {
    return nullptr;
}

}  // namespace game
