#pragma once
#include <vector>

namespace game {

// A car drive's automatic gearbox: forward gears, one reverse, a final drive, and shifts that open
// the clutch for a moment. Gear 1..gearCount() forward, -1 reverse.
struct Gearbox {
    std::vector<float> gearRatios{3.2f, 2.15f, 1.55f, 1.2f, 1.0f};
    float reverseRatio = 3.2f;
    float finalDrive = 9.0f;
    float shiftTime = 0.15f;  // s the clutch stays open while a gear changes
    float upshiftRpm = 7800.0f;
    float downshiftRpm = 4500.0f;

    int gear = 1;
    float shiftTimer = 0.0f;  // counts down while a shift is under way

    int gearCount() const { return static_cast<int>(gearRatios.size()); }
    bool shifting() const { return shiftTimer > 0.0f; }
    // Gear times final drive; negative in reverse, 0 for a gear that does not exist.
    float RatioOf(int g) const;
    float ratio() const { return RatioOf(gear); }
    // Engine speed (rpm) that a wheel spin (rad/s, forward positive) gives in gear g.
    float RpmAt(float wheelSpin, int g) const;

    // Shifts up or down a gear when the engine speed the wheels give leaves the shift band, and
    // counts the shift time down. Does nothing in reverse.
    void Update(float wheelSpin, float dt);
    // Keeps the gear (a shift under way still completes).
    void Hold(float dt) { shiftTimer = shiftTimer > dt ? shiftTimer - dt : 0.0f; }
    void SelectForward();
    void SelectReverse();

    // Gear ratios falling geometrically from `first` to `top` (count >= 1).
    static std::vector<float> Spread(int count, float first, float top);
};

}  // namespace game
