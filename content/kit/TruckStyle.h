#pragma once
#include <string>

#include "engine/math/Color.h"

namespace content {

// The shape of the body a truck wears.
enum class BodyShape { Pickup, Muscle, Van, Buggy, BigRig, Bug };

// One look of monster truck: its body, its colours and the size of its wheels. Styles 0 to 5
// are the catalogue's six trucks in order.
struct TruckStyle {
    std::string name;
    BodyShape shape = BodyShape::Pickup;
    eng::Color body{0.85f, 0.2f, 0.15f, 1.0f};
    eng::Color stripe{0.95f, 0.95f, 0.92f, 1.0f};
    eng::Color rim{0.8f, 0.8f, 0.82f, 1.0f};
    eng::Color tyre{0.14f, 0.14f, 0.15f, 1.0f};
    float wheelRadius = 0.85f;
    float wheelWidth = 0.75f;
    float wheelbase = 3.3f;     // front to rear axle
    float trackWidth = 2.9f;    // left to right wheel centres
    int spokes = 5;
    bool rollBar = true;
    bool lightBar = false;
    bool stacks = true;         // vertical exhaust stacks behind the cab (else side pipes)

    static constexpr int kCount = 6;
    // Catalogue index 0..5 (clamped).
    static TruckStyle ForIndex(int index);
    // The same truck dressed as an opponent: darker paint, a number stripe, no light bar.
    static TruckStyle Opponent(int index);
};

}  // namespace content
