/*
 * Produces pseudo-random integers from four words of state and derives floats, ranges and points
 * from them. Every draw advances the state, so adding or reordering calls changes all later
 * results for the same seed.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace eng {
namespace {
// k must lie between 1 and 31, since a shift by 32 is undefined.
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

uint64_t SplitMix(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

void RandomGenerator::Seed(uint32_t seed) {
    // Expanding the seed this way never leaves all four words zero, a state the generator could
    // not get out of, so seed 0 works too.
    uint64_t state = seed;
    const uint64_t a = SplitMix(state), b = SplitMix(state);
    s_[0] = static_cast<uint32_t>(a);
    s_[1] = static_cast<uint32_t>(a >> 32);
    s_[2] = static_cast<uint32_t>(b);
    s_[3] = static_cast<uint32_t>(b >> 32);
}

uint32_t RandomGenerator::NextUInt() {
    const uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    const uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

int RandomGenerator::Range(int min, int max) {
    if (max <= min) return min;
    // Widening to 64 bits first keeps the subtraction from overflowing for extreme bounds. With -3
    // and 4 the span is 7, and a draw of 0x80000000 gives 3, so the result is 0.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Lemire's multiply-shift; the tiny bias is irrelevant for game ranges.
    const uint64_t r = (static_cast<uint64_t>(NextUInt()) * span) >> 32;
    return static_cast<int>(min + static_cast<int64_t>(r));
}

// Keeps the top 24 bits, which a float holds exactly; the largest, 16777215, gives exactly 1.
float RandomGenerator::value() { return static_cast<float>(NextUInt() >> 8) / 16777215.0f; }

float RandomGenerator::Range(float min, float max) { return min + (max - min) * value(); }

Vector3 RandomGenerator::onUnitSphere() {
    // A uniform height together with a uniform angle covers the sphere's surface evenly.
    const float z = Range(-1.0f, 1.0f);
    const float a = Range(0.0f, 6.28318530718f);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

// Volume grows with the cube of the radius, so the cube root keeps points from crowding the
// centre: 0.125 gives radius 0.5.
Vector3 RandomGenerator::insideUnitSphere() { return onUnitSphere() * std::cbrt(value()); }

Vector2 RandomGenerator::insideUnitCircle() {
    const float a = Range(0.0f, 6.28318530718f);
    // Area grows with the square of the radius, hence the root: 0.25 gives radius 0.5.
    const float r = std::sqrt(value());
    return {r * std::cos(a), r * std::sin(a)};
}

RandomGenerator& Random::generator() {
    static RandomGenerator g;
    return g;
}

}  // namespace eng
