/*
 * Keeps a mixer's groups and a table of named volume parameters. Create makes the mixer with its
 * Master group, AddGroup extends it, and ExposeVolume must bind a name before SetFloat or GetFloat
 * can reach that group's decibel volume.
 */
#include "engine/audio/AudioMixer.h"

namespace eng {

AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {}

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name) {
    std::shared_ptr<AudioMixer> m(new AudioMixer(std::move(name)));
    m->groups_.push_back(std::make_shared<AudioMixerGroup>(m, "Master", nullptr));
    return m;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(std::string name,
                                                      std::shared_ptr<AudioMixerGroup> parent) {
    // weak_from_this needs a mixer already owned by a shared_ptr, as Create ensures. A null parent
    // puts the group under master().
    auto g = std::make_shared<AudioMixerGroup>(weak_from_this(), std::move(name), parent ? parent : master());
    groups_.push_back(g);
    return g;
}

std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixer::FindMatchingGroups(std::string_view text) const {
    std::vector<std::shared_ptr<AudioMixerGroup>> out;
    // Case-sensitive substring match, so "Mus" finds "Music" but "mus" does not.
    for (const auto& g : groups_)
        if (g->name().find(text) != std::string::npos) out.push_back(g);
    return out;
}

void AudioMixer::ExposeVolume(std::string parameter, std::shared_ptr<AudioMixerGroup> group) {
    if (!group) return;
    // Exposing a name again rebinds it to the new group.
    exposed_[std::move(parameter)] = std::move(group);
}

bool AudioMixer::SetFloat(std::string_view parameter, float value) {
    auto it = exposed_.find(parameter);
    if (it == exposed_.end()) return false;
    it->second->SetVolumeDb(value);
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& value) const {
    auto it = exposed_.find(parameter);
    // On an unknown name, value is left untouched.
    if (it == exposed_.end()) return false;
    value = it->second->volumeDb();
    return true;
}

}  // namespace eng
