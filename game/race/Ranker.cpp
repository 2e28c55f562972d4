/*
 * Orders two standings entries by one chosen value, testing NaN on its own because a plain
 * comparison with NaN is false both ways and would pass for a tie.
 */
#include "game/race/Ranker.h"

#include <cmath>

namespace game {

bool Ranker::Before(const Ranker& a, const Ranker& b, bool bySpeedRecord) {
    const float x = bySpeedRecord ? a.speedRecord : a.raceCompletion;
    const float y = bySpeedRecord ? b.speedRecord : b.raceCompletion;
    if (std::isnan(x)) return false;
    if (std::isnan(y)) return true;
    return x > y;
}

}  // namespace game
