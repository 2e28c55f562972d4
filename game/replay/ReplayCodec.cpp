/*
 * Packs per-frame vehicle states into a byte stream and unpacks them again. Each frame is first
 * rounded to integers, and the differences are taken between those integers, so the decoder
 * rebuilds the very same numbers before it makes floats of them. Both directions keep the last two
 * frames for this and must move them on in the same way. The stream carries no tags, so the order
 * of fields in EncodeStream and DecodeStream has to match exactly. The Writer grows its own bytes,
 * while the Reader walks a span that belongs to its caller.
 */
#include "game/replay/ReplayCodec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

namespace game {

namespace {

// Units of the stored integers and the largest magnitude each may take.
constexpr double kMm = 1000.0, kRot = 16384.0, kCmPerS = 100.0, kCentiRad = 100.0;
constexpr int64_t kPosLimit = 100000000;  // 100 km in mm
constexpr int64_t kRotLimit = 16384;
constexpr int64_t kVelLimit = 1000000;  // 10 km/s in cm/s
constexpr int64_t kAngLimit = 100000;   // 1000 rad/s in 0.01 rad/s

// 0-2 position, 3-6 rotation, 7-9 velocity, 10-12 angular velocity, 13-16 the chassis rotation.
constexpr int kBodyInts = 13, kAllInts = 17;
// Indexed like Quantised::n, so the order here must follow the layout above. Without a chassis
// only the first 13 entries are used.
constexpr std::array<int64_t, kAllInts> kLimits = {
    kPosLimit, kPosLimit, kPosLimit, kRotLimit, kRotLimit, kRotLimit, kRotLimit, kVelLimit, kVelLimit,
    kVelLimit, kAngLimit, kAngLimit, kAngLimit, kRotLimit, kRotLimit, kRotLimit, kRotLimit};

struct Quantised {
    std::array<int64_t, kAllInts> n{};
    std::array<uint8_t, 4> in{};  // throttle, brake, handbrake (0..255), steer (signed, -127..127)
};

// Clamps before rounding, so a huge value ends at the limit instead of overflowing llround. NaN
// and infinity become 0. At 1000 units per metre, 1.2346 m is stored as 1235.
int64_t Q(float value, double scale, int64_t limit) {
    if (!std::isfinite(value)) return 0;
    const double lim = static_cast<double>(limit);
    return std::llround(std::clamp(static_cast<double>(value) * scale, -lim, lim));
}

// Maps 0..1 onto a whole byte: 0.5 gives 127.5, which rounds up to 128.
uint8_t Unit(float value) {
    if (!std::isfinite(value)) return 0;
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// Scales by 127, not 128, to keep both directions equal. Full left lock, -1, becomes -127 and goes
// out as byte 0x81, so 0x80 stays free for Dequantise to refuse.
uint8_t Signed(float value) {
    if (!std::isfinite(value)) return 0;
    const auto s = static_cast<int8_t>(std::lround(std::clamp(value, -1.0f, 1.0f) * 127.0f));
    return static_cast<uint8_t>(s);
}

// One hemisphere only, so a turn through w = 0 is the only place the stored sign flips.
void PutRotation(const eng::Quaternion& q, int64_t* out) {
    float x = q.x, y = q.y, z = q.z, w = q.w;
    const float len = std::sqrt(x * x + y * y + z * z + w * w);
    // A zero or non-finite length can't be normalised. Without the identity used here, all four
    // numbers would be stored as 0, and GetRotation would refuse the frame on loading.
    if (!std::isfinite(len) || len < 1e-6f) {
        x = y = z = 0.0f;
        w = 1.0f;
    } else {
        x /= len, y /= len, z /= len, w /= len;
    }
    // q and -q are the same turn, so flipping all four parts changes nothing but the sign. The
    // commas keep the four negations under the one if.
    if (w < 0.0f) x = -x, y = -y, z = -z, w = -w;
    out[0] = Q(x, kRot, kRotLimit);
    out[1] = Q(y, kRot, kRotLimit);
    out[2] = Q(z, kRot, kRotLimit);
    out[3] = Q(w, kRot, kRotLimit);
}

// With a null chassis, n[13] to n[16] stay 0; the stream then ends at the 13 body integers and
// they are not written.
Quantised Quantise(const VehicleState& s, const MotorbikeChassisState* chassis) {
    Quantised q;
    q.n[0] = Q(s.Position.x, kMm, kPosLimit);
    q.n[1] = Q(s.Position.y, kMm, kPosLimit);
    q.n[2] = Q(s.Position.z, kMm, kPosLimit);
    PutRotation(s.Rotation, &q.n[3]);
    q.n[7] = Q(s.Velocity.x, kCmPerS, kVelLimit);
    q.n[8] = Q(s.Velocity.y, kCmPerS, kVelLimit);
    q.n[9] = Q(s.Velocity.z, kCmPerS, kVelLimit);
    q.n[10] = Q(s.AngularVelocity.x, kCentiRad, kAngLimit);
    q.n[11] = Q(s.AngularVelocity.y, kCentiRad, kAngLimit);
    q.n[12] = Q(s.AngularVelocity.z, kCentiRad, kAngLimit);
    if (chassis) PutRotation(chassis->chassisRot, &q.n[13]);
    q.in = {Unit(s.Throttle), Unit(s.Brake), Unit(s.Handbrake), Signed(s.Steer)};
    return q;
}

// Rounding moves the length slightly off 1, so it is normalised again here. PutRotation only
// writes lengths close to 1, so one under 0.5 can't have come from it and fails the frame.
bool GetRotation(const int64_t* n, eng::Quaternion& out) {
    const double x = static_cast<double>(n[0]) / kRot, y = static_cast<double>(n[1]) / kRot,
                 z = static_cast<double>(n[2]) / kRot, w = static_cast<double>(n[3]) / kRot;
    const double len = std::sqrt(x * x + y * y + z * z + w * w);
    if (len < 0.5) return false;
    out = eng::Quaternion(static_cast<float>(x / len), static_cast<float>(y / len),
                          static_cast<float>(z / len), static_cast<float>(w / len));
    return true;
}

// Checks the rebuilt integers, not the differences read from the stream, before any becomes a
// float. On false, s and c may be half filled and must be dropped.
bool Dequantise(const Quantised& q, bool chassis, VehicleState& s, MotorbikeChassisState& c) {
    const int ints = chassis ? kAllInts : kBodyInts;
    for (int i = 0; i < ints; ++i)
        if (q.n[i] > kLimits[i] || q.n[i] < -kLimits[i]) return false;
    if (q.in[3] == 0x80) return false;  // -128 is never written
    auto f = [&](int i, double scale) { return static_cast<float>(static_cast<double>(q.n[i]) / scale); };
    s.Position = {f(0, kMm), f(1, kMm), f(2, kMm)};
    if (!GetRotation(&q.n[3], s.Rotation)) return false;
    s.Velocity = {f(7, kCmPerS), f(8, kCmPerS), f(9, kCmPerS)};
    s.AngularVelocity = {f(10, kCentiRad), f(11, kCentiRad), f(12, kCentiRad)};
    s.Throttle = static_cast<float>(q.in[0]) / 255.0f;
    s.Brake = static_cast<float>(q.in[1]) / 255.0f;
    s.Handbrake = static_cast<float>(q.in[2]) / 255.0f;
    s.Steer = static_cast<float>(static_cast<int8_t>(q.in[3])) / 127.0f;
    if (chassis && !GetRotation(&q.n[13], c.chassisRot)) return false;
    return true;
}

}  // namespace

void ReplayCodec::Writer::U16(uint16_t v) {
    U8(static_cast<uint8_t>(v));
    U8(static_cast<uint8_t>(v >> 8));
}

void ReplayCodec::Writer::U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
}

// Keeps the exact bits, NaN and infinity included, so a range check is up to whoever reads the
// number back.
void ReplayCodec::Writer::F32(float v) {
    U32(std::bit_cast<uint32_t>(v));
}

// Seven bits a byte, lowest first, with the top bit set while more follow: 300 goes out as 0xAC
// 0x02.
void ReplayCodec::Writer::Var(uint64_t v) {
    while (v >= 0x80) {
        U8(static_cast<uint8_t>(v | 0x80));
        v >>= 7;
    }
    U8(static_cast<uint8_t>(v));
}

// Folds the sign into the lowest bit: 3 becomes 6 and -3 becomes 5. The shift by 63 gives all ones
// for a negative number and 0 otherwise.
void ReplayCodec::Writer::SVar(int64_t v) {
    Var((static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63));
}

void ReplayCodec::Writer::Str(std::string_view s) {
    const size_t n = std::min<size_t>(s.size(), 255);
    U8(static_cast<uint8_t>(n));
    for (size_t i = 0; i < n; ++i) U8(static_cast<uint8_t>(s[i]));
}

// Overwrites bytes in place, so the four from `at` on must have been written already.
void ReplayCodec::Writer::PatchU32(size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes_[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

// The first error is kept: reads after an Overlong fail as well but don't turn it into Short.
// Jumping to the end makes remaining() 0.
bool ReplayCodec::Reader::Fail(Error e) {
    if (error_ == Error::None) error_ = e;
    pos_ = bytes_.size();
    return false;
}

bool ReplayCodec::Reader::U8(uint8_t& v) {
    if (error_ != Error::None || remaining() < 1) return Fail(Error::Short);
    v = bytes_[pos_++];
    return true;
}

bool ReplayCodec::Reader::U16(uint16_t& v) {
    if (error_ != Error::None || remaining() < 2) return Fail(Error::Short);
    v = static_cast<uint16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
    pos_ += 2;
    return true;
}

bool ReplayCodec::Reader::U32(uint32_t& v) {
    if (error_ != Error::None || remaining() < 4) return Fail(Error::Short);
    v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(bytes_[pos_ + static_cast<size_t>(i)]) << (8 * i);
    pos_ += 4;
    return true;
}

bool ReplayCodec::Reader::F32(float& v) {
    uint32_t bits = 0;
    if (!U32(bits)) return false;
    v = std::bit_cast<float>(bits);
    return true;
}

// Five bytes carry 35 bits. The largest number EncodeStream writes is a position difference of
// four times kPosLimit, 400,000,000, which zigzag doubles to 800,000,000; that needs 30 bits and
// so all five bytes. A fifth byte that still asks for more is Overlong.
bool ReplayCodec::Reader::Var(uint64_t& v) {
    v = 0;
    for (int i = 0; i < 5; ++i) {
        uint8_t b = 0;
        if (!U8(b)) return false;
        v |= static_cast<uint64_t>(b & 0x7F) << (7 * i);
        if (!(b & 0x80)) return true;
    }
    return Fail(Error::Overlong);
}

bool ReplayCodec::Reader::SVar(int64_t& v) {
    uint64_t u = 0;
    if (!Var(u)) return false;
    // Undoes the zigzag: 5 gives 2 ^ -1, which is -3.
    v = static_cast<int64_t>(u >> 1) ^ -static_cast<int64_t>(u & 1);
    return true;
}

bool ReplayCodec::Reader::Str(std::string& s) {
    uint8_t n = 0;
    std::span<const uint8_t> b;
    if (!U8(n) || !Take(n, b)) return false;
    s.assign(b.begin(), b.end());
    return true;
}

// Hands out a view into the reader's bytes, not a copy, so it is good only as long as those bytes
// are.
bool ReplayCodec::Reader::Take(size_t n, std::span<const uint8_t>& out) {
    if (error_ != Error::None || remaining() < n) return Fail(Error::Short);
    out = bytes_.subspan(pos_, n);
    pos_ += n;
    return true;
}

void ReplayCodec::EncodeStream(std::span<const VehicleState> states,
                               std::span<const MotorbikeChassisState> chassisStates, bool chassis, int frames,
                               Writer& out) {
    const int ints = chassis ? kAllInts : kBodyInts;
    const VehicleState resting;
    const MotorbikeChassisState level;
    Quantised prev, prev2;
    for (int f = 0; f < frames; ++f) {
        const auto k = static_cast<size_t>(f);
        const VehicleState& s = states.empty() ? resting : states[std::min(k, states.size() - 1)];
        const MotorbikeChassisState& c =
            chassisStates.empty() ? level : chassisStates[std::min(k, chassisStates.size() - 1)];
        const Quantised q = Quantise(s, chassis ? &c : nullptr);
        if (f == 0) {
            for (int i = 0; i < ints; ++i) out.SVar(q.n[i]);
            for (uint8_t b : q.in) out.U8(b);
        } else {
            // Position: what is left after going on at the last step's speed.
            const Quantised& before = f == 1 ? prev : prev2;
            // In frame 1 both earlier frames are the same, so the guess is simply the last
            // position. For x = 1000, 1400, 1810 mm the stream gets 1000, then 400, then 1810 -
            // 1800 = 10.
            for (int i = 0; i < 3; ++i) out.SVar(q.n[i] - (2 * prev.n[i] - before.n[i]));
            for (int i = 3; i < ints; ++i) out.SVar(q.n[i] - prev.n[i]);
            // One bit for each input that changed, followed by just those bytes. Steering alone
            // gives mask 8 and one byte; steady inputs cost only the mask.
            uint8_t mask = 0;
            for (int i = 0; i < 4; ++i)
                if (q.in[i] != prev.in[i]) mask |= static_cast<uint8_t>(1u << i);
            out.U8(mask);
            for (int i = 0; i < 4; ++i)
                if (mask & (1u << i)) out.U8(q.in[i]);
        }
        // prev2 must take the old prev before prev is overwritten.
        prev2 = prev;
        prev = q;
    }
}

ReplayCodec::Result ReplayCodec::DecodeStream(std::span<const uint8_t> bytes, int frames, bool chassis,
                                              std::vector<VehicleState>& states,
                                              std::vector<MotorbikeChassisState>& chassisStates) {
    // Comes before the reserves, so a frame count too large for the block can't claim memory: 1400
    // bytes allow at most 100 frames.
    if (frames < 0 || bytes.size() / kMinFrameBytes < static_cast<size_t>(frames)) return Result::Short;
    states.reserve(static_cast<size_t>(frames));
    if (chassis) chassisStates.reserve(static_cast<size_t>(frames));
    Reader in(bytes);
    const int ints = chassis ? kAllInts : kBodyInts;
    auto failed = [&in] { return in.error() == Reader::Error::Overlong ? Result::BadValues : Result::Short; };
    Quantised prev, prev2;
    for (int f = 0; f < frames; ++f) {
        Quantised q;
        if (f == 0) {
            for (int i = 0; i < ints; ++i)
                if (!in.SVar(q.n[i])) return failed();
            for (uint8_t& b : q.in)
                if (!in.U8(b)) return failed();
        } else {
            const Quantised& before = f == 1 ? prev : prev2;
            int64_t d = 0;
            for (int i = 0; i < 3; ++i) {
                if (!in.SVar(d)) return failed();
                // Mirrors the guess in EncodeStream. prev and before have passed the limits in
                // Dequantise, so this sum stays far inside 64 bits.
                q.n[i] = 2 * prev.n[i] - before.n[i] + d;
            }
            for (int i = 3; i < ints; ++i) {
                if (!in.SVar(d)) return failed();
                q.n[i] = prev.n[i] + d;
            }
            uint8_t mask = 0;
            if (!in.U8(mask)) return failed();
            if (mask > 0x0F) return Result::BadValues;
            // Inputs whose bit is clear keep the last frame's value.
            q.in = prev.in;
            for (int i = 0; i < 4; ++i)
                if ((mask & (1u << i)) && !in.U8(q.in[i])) return failed();
        }
        VehicleState s;
        MotorbikeChassisState c;
        if (!Dequantise(q, chassis, s, c)) return Result::BadValues;
        states.push_back(s);
        if (chassis) chassisStates.push_back(c);
        // The integers are carried on, not the floats made from them, to stay in step with the
        // encoder.
        prev2 = prev;
        prev = q;
    }
    return in.remaining() == 0 ? Result::Ok : Result::BadValues;
}

}  // namespace game
