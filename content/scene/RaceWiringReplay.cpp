#include "content/scene/RaceWiring.h"

namespace content {

void RaceWiring::Replay(eng::GameObject&, game::RaceManager&) {}

}  // namespace content
