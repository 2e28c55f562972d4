#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

// One line of the standings: the racer and the values it is ranked by.
struct Ranker {
    eng::Ref<eng::GameObject> racer;
    float raceCompletion = 0.0f;
    float speedRecord = 0.0f;

    // True when a ranks strictly ahead of b (the larger value first; NaN behind everything).
    static bool Before(const Ranker& a, const Ranker& b, bool bySpeedRecord);
};

}  // namespace game
