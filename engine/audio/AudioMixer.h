#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioMixerGroup.h"

namespace eng {

// A tree of groups with named exposed parameters (the game's "vol"). A shared asset made by Create.
class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
public:
    static std::shared_ptr<AudioMixer> Create(std::string name);
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    const std::string& name() const { return name_; }
    // The root group, "Master".
    const std::shared_ptr<AudioMixerGroup>& master() const { return groups_.front(); }
    // A new group under parent (the master when null).
    std::shared_ptr<AudioMixerGroup> AddGroup(std::string name,
                                              std::shared_ptr<AudioMixerGroup> parent = nullptr);
    // Groups whose name contains the text (all for ""), in creation order.
    std::vector<std::shared_ptr<AudioMixerGroup>> FindMatchingGroups(std::string_view text) const;

    // Exposes a group's volume under a parameter name.
    void ExposeVolume(std::string parameter, std::shared_ptr<AudioMixerGroup> group);
    // Sets an exposed parameter (a volume in dB, clamped to -80..+20); false for an unknown name.
    bool SetFloat(std::string_view parameter, float value);
    bool GetFloat(std::string_view parameter, float& value) const;

private:
    explicit AudioMixer(std::string name);
    std::string name_;
    std::vector<std::shared_ptr<AudioMixerGroup>> groups_;
    std::map<std::string, std::shared_ptr<AudioMixerGroup>, std::less<>> exposed_;
};

}  // namespace eng
