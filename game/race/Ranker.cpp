#include "game/race/Ranker.h"

namespace game {

bool Ranker::Before(const Ranker&, const Ranker&, bool) { return false; }

}  // namespace game
