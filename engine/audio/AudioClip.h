#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// A sound in memory: interleaved PCM frames (mono or stereo) at a sample rate. Clips are shared
// assets (std::shared_ptr) and never change after creation, so a backend may cache their upload.
class AudioClip {
public:
    // Float samples in -1..1, interleaved by channel (1 or 2); bad channel counts or rates give an
    // empty clip (logged).
    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples, int channels = 1,
                                             int frequency = 44100);
    static std::shared_ptr<AudioClip> FromInt16(std::string name, const std::vector<int16_t>& samples,
                                                int channels = 1, int frequency = 44100);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    int64_t samples() const { return frames_; }  // frames per channel
    float length() const { return frequency_ > 0 ? static_cast<float>(double(frames_) / frequency_) : 0.0f; }
    double lengthAsDouble() const { return frequency_ > 0 ? double(frames_) / frequency_ : 0.0; }
    const std::vector<float>& data() const { return data_; }
    // Peak absolute sample value, for tests and content checks.
    float peak() const;

private:
    AudioClip() = default;
    std::string name_;
    std::vector<float> data_;
    int channels_ = 1;
    int frequency_ = 44100;
    int64_t frames_ = 0;
};

}  // namespace eng
