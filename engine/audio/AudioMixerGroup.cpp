/*
 * Turns decibel volumes into linear gain and multiplies them up a group's chain of parents, so one
 * silent ancestor silences everything beneath it.
 */
#include "engine/audio/AudioMixerGroup.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
constexpr float kMinDb = -80.0f;
constexpr float kMaxDb = 20.0f;
}  // namespace

AudioMixerGroup::AudioMixerGroup(std::weak_ptr<AudioMixer> mixer, std::string name,
                                 std::shared_ptr<AudioMixerGroup> parent)
    : mixer_(std::move(mixer)), name_(std::move(name)), parent_(std::move(parent)) {}

void AudioMixerGroup::SetVolumeDb(float db) {
    if (std::isnan(db)) return;
    volumeDb_ = std::clamp(db, kMinDb, kMaxDb);
}

float AudioMixerGroup::DbToLinear(float db) {
    // The negated comparison also sends NaN to 0. Otherwise 0 dB gives 1, -20 dB gives 0.1 and +20
    // dB gives 10.
    if (!(db > kMinDb)) return 0.0f;  // the bottom of the range is silence
    return std::pow(10.0f, std::min(db, kMaxDb) / 20.0f);
}

float AudioMixerGroup::effectiveGain() const {
    float g = 1.0f;
    for (const AudioMixerGroup* p = this; p; p = p->parent_.get()) g *= DbToLinear(p->volumeDb_);
    return g;
}

}  // namespace eng
