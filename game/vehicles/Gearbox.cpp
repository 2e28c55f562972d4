/*
 * Picks the gear from wheel speed. Update turns wheel spin into engine rpm through RpmAt and
 * RatioOf, moves at most one gear per call and starts shiftTimer. While that timer runs, later
 * calls only count it down through Hold.
 */
#include "game/vehicles/Gearbox.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
constexpr float kRpmPerRadian = 60.0f / 6.2831853f;
}  // namespace

float Gearbox::RatioOf(int g) const {
    if (g == -1) return -reverseRatio * finalDrive;
    if (g < 1 || g > gearCount()) return 0.0f;
    return gearRatios[static_cast<size_t>(g - 1)] * finalDrive;
}

float Gearbox::RpmAt(float wheelSpin, int g) const { return wheelSpin * RatioOf(g) * kRpmPerRadian; }

void Gearbox::Update(float wheelSpin, float dt) {
    if (shiftTimer > 0.0f) {
        Hold(dt);
        return;
    }
    if (gear < 1) return;
    if (gear > gearCount()) gear = std::max(1, gearCount());
    // With the default ratios, 28.4 rad/s in first is about 7810 rpm and shifts up, and second
    // then turns at about 5250, still above downshiftRpm. A downshift must land below 90% of
    // upshiftRpm, 7020 here, so it cannot bounce straight back up.
    const float rpm = RpmAt(wheelSpin, gear);
    if (rpm > upshiftRpm && gear < gearCount()) {
        ++gear;
        shiftTimer = shiftTime;
    } else if (rpm < downshiftRpm && gear > 1 && RpmAt(wheelSpin, gear - 1) < upshiftRpm * 0.9f) {
        --gear;
        shiftTimer = shiftTime;
    }
}

void Gearbox::SelectForward() {
    if (gear >= 1) return;
    gear = 1;
    shiftTimer = shiftTime;
}

void Gearbox::SelectReverse() {
    if (gear == -1) return;
    gear = -1;
    shiftTimer = shiftTime;
}

std::vector<float> Gearbox::Spread(int count, float first, float top) {
    count = std::max(1, count);
    std::vector<float> ratios(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Spread(5, 3.2, 1.0) has t = 0.5 in the middle, giving about 1.79; a single gear takes t
        // = 1, the top ratio.
        const float t = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 1.0f;
        ratios[static_cast<size_t>(i)] = first * std::pow(top / first, t);
    }
    return ratios;
}

}  // namespace game
