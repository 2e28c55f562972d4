#pragma once
#include <memory>
#include <string>

namespace eng {

class AudioMixer;

// One bus of a mixer (it may outlive the mixer; it then keeps its volumes). Its volume (decibels, 0 = unity,
// clamped to -80..+20) multiplies with its parents'; -80 dB is silence.
class AudioMixerGroup {
public:
    AudioMixerGroup(std::weak_ptr<AudioMixer> mixer, std::string name,
                    std::shared_ptr<AudioMixerGroup> parent);

    const std::string& name() const { return name_; }
    std::shared_ptr<AudioMixer> audioMixer() const { return mixer_.lock(); }
    const std::shared_ptr<AudioMixerGroup>& parent() const { return parent_; }
    float volumeDb() const { return volumeDb_; }
    void SetVolumeDb(float db);
    // Linear gain of this group and all its parents.
    float effectiveGain() const;

    static float DbToLinear(float db);

private:
    std::weak_ptr<AudioMixer> mixer_;
    std::string name_;
    std::shared_ptr<AudioMixerGroup> parent_;
    float volumeDb_ = 0.0f;
};

}  // namespace eng
