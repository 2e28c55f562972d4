#include "content/scene/RaceWiring.h"

namespace content {

void RaceWiring::Drift(game::RaceManager&) {}

}  // namespace content
