#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Vector3.h"

namespace eng {

class AudioClip;

// The OpenAL Soft output: one device and context, a source per playing voice and a buffer per clip.
// Distances are attenuated by the audio system, so sources are listener-relative and only carry the
// direction for panning.
class OpenAlDevice {
public:
    // Null when no device opens.
    static std::unique_ptr<OpenAlDevice> Open();
    ~OpenAlDevice();
    OpenAlDevice(const OpenAlDevice&) = delete;
    OpenAlDevice& operator=(const OpenAlDevice&) = delete;

    const std::string& name() const { return name_; }

    uint32_t AcquireSource();  // 0 when the device has none left
    void ReleaseSource(uint32_t source);
    bool Play(uint32_t source, const std::shared_ptr<AudioClip>& clip, bool loop, double offsetSeconds);
    void Stop(uint32_t source);
    void SetPaused(uint32_t source, bool paused);
    bool IsStopped(uint32_t source) const;
    double Offset(uint32_t source) const;
    void SetOffset(uint32_t source, double seconds);
    void SetLoop(uint32_t source, bool loop);
    void SetParams(uint32_t source, float gain, float pitch, const Vector3& pan);
    // Frees buffers of clips nothing plays and nobody holds any more.
    void CollectBuffers();

private:
    OpenAlDevice() = default;
    uint32_t BufferFor(const std::shared_ptr<AudioClip>& clip);

    struct Buffer {
        std::weak_ptr<AudioClip> clip;
        uint32_t id = 0;
    };
    void* device_ = nullptr;
    void* context_ = nullptr;
    std::string name_;
    std::vector<uint32_t> freeSources_;
    std::unordered_map<const AudioClip*, Buffer> buffers_;
    std::unordered_map<uint32_t, std::shared_ptr<AudioClip>> playing_;  // source -> clip it holds
};

}  // namespace eng
