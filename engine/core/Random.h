#pragma once
#include <cstdint>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace eng {

// A small, fast, seedable generator (xoshiro128**), the same sequence on every platform.
class RandomGenerator {
public:
    explicit RandomGenerator(uint32_t seed = 0x2545F491u) { Seed(seed); }
    void Seed(uint32_t seed);
    uint32_t NextUInt();
    // min inclusive, max exclusive; max <= min gives min.
    int Range(int min, int max);
    // Both ends inclusive.
    float Range(float min, float max);
    float value();  // 0..1 inclusive
    Vector3 onUnitSphere();
    Vector3 insideUnitSphere();
    Vector2 insideUnitCircle();

private:
    uint32_t s_[4] = {};
};

// The game's one shared generator.
class Random {
public:
    static void InitState(uint32_t seed) { generator().Seed(seed); }
    static int Range(int min, int max) { return generator().Range(min, max); }
    static float Range(float min, float max) { return generator().Range(min, max); }
    static float value() { return generator().value(); }
    static Vector3 onUnitSphere() { return generator().onUnitSphere(); }
    static Vector3 insideUnitSphere() { return generator().insideUnitSphere(); }
    static Vector2 insideUnitCircle() { return generator().insideUnitCircle(); }
    static RandomGenerator& generator();
};

}  // namespace eng
