/*
 * Builds clips from float or 16-bit samples and measures their loudest value. FromInt16 only
 * converts, then hands over to Create, so both paths get the same checks. Bad input yields a named
 * clip with no frames, not a null pointer.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>

#include "engine/core/Log.h"

namespace eng {

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples, int channels,
                                             int frequency) {
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::move(name);
    if (channels < 1 || channels > 2 || frequency <= 0) {
        Log::Error("AudioClip \"" + clip->name_ + "\": " + std::to_string(channels) + " channels at " +
                   std::to_string(frequency) + " Hz is not supported; the clip is empty");
        return clip;
    }
    clip->channels_ = channels;
    clip->frequency_ = frequency;
    // Five stereo samples become four, which is two frames; the odd one is dropped.
    samples.resize(samples.size() - samples.size() % static_cast<size_t>(channels));  // whole frames only
    // A single NaN or infinity would spread into whatever sum it is mixed into.
    for (float& s : samples)
        if (!std::isfinite(s)) s = 0.0f;
    clip->frames_ = static_cast<int64_t>(samples.size() / static_cast<size_t>(channels));
    clip->data_ = std::move(samples);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromInt16(std::string name, const std::vector<int16_t>& samples,
                                                int channels, int frequency) {
    std::vector<float> f(samples.size());
    // Maps -32768 to exactly -1.0 and 32767 to just under 1.0.
    for (size_t i = 0; i < samples.size(); ++i) f[i] = static_cast<float>(samples[i]) / 32768.0f;
    return Create(std::move(name), std::move(f), channels, frequency);
}

float AudioClip::peak() const {
    float p = 0.0f;
    for (float s : data_) p = std::max(p, std::fabs(s));
    return p;
}

}  // namespace eng
