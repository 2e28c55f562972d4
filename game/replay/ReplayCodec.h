#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/replay/VehicleState.h"

namespace game {

// The bytes of a replay file: little-endian numbers, LEB128 varints, and one racer's frames as a
// compact stream. Frame 0 is written whole; after it positions go as second differences and the
// rest as first differences of the quantised integers, so rounding never adds up over a race.
struct ReplayCodec {
    class Writer {
    public:
        void U8(uint8_t v) { bytes_.push_back(v); }
        void U16(uint16_t v);
        void U32(uint32_t v);
        void F32(float v);
        void Var(uint64_t v);
        void SVar(int64_t v);          // zigzag, so small negative numbers stay small
        void Str(std::string_view s);  // u8 length and the bytes; callers keep it to 255
        void Bytes(std::span<const uint8_t> b) { bytes_.insert(bytes_.end(), b.begin(), b.end()); }
        void PatchU32(size_t at, uint32_t v);
        size_t size() const { return bytes_.size(); }
        std::vector<uint8_t>& bytes() { return bytes_; }

    private:
        std::vector<uint8_t> bytes_;
    };

    // Every read is checked against the end; a failed read leaves the reader failed for good.
    class Reader {
    public:
        enum class Error { None, Short, Overlong };
        explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
        bool U8(uint8_t& v);
        bool U16(uint16_t& v);
        bool U32(uint32_t& v);
        bool F32(float& v);
        bool Var(uint64_t& v);  // at most five bytes
        bool SVar(int64_t& v);
        bool Str(std::string& s);
        bool Take(size_t n, std::span<const uint8_t>& out);
        size_t pos() const { return pos_; }
        size_t remaining() const { return bytes_.size() - pos_; }
        Error error() const { return error_; }

    private:
        bool Fail(Error e);
        std::span<const uint8_t> bytes_;
        size_t pos_ = 0;
        Error error_ = Error::None;
    };

    enum class Result { Ok, Short, BadValues };

    // The fewest bytes a frame can take: one per number, one for the inputs' change mask.
    static constexpr size_t kMinFrameBytes = 14;
    static constexpr float kMaxPosition = 100000.0f;  // m: a racer never gets 100 km from the origin

    // Writes `frames` frames; a racer with fewer states repeats its last one (a resting pose when
    // it has none). With `chassis`, the bike's chassis rotation goes along.
    static void EncodeStream(std::span<const VehicleState> states,
                             std::span<const MotorbikeChassisState> chassisStates, bool chassis, int frames,
                             Writer& out);
    // Reads exactly `frames` frames from the whole of `bytes`; states are appended to the (empty)
    // outputs. Ends early or bytes left over: Short / BadValues.
    static Result DecodeStream(std::span<const uint8_t> bytes, int frames, bool chassis,
                               std::vector<VehicleState>& states,
                               std::vector<MotorbikeChassisState>& chassisStates);
};

}  // namespace game
