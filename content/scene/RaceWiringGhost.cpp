#include "content/scene/RaceWiring.h"

namespace content {

void RaceWiring::Ghost(game::RaceManager&) {}

}  // namespace content
