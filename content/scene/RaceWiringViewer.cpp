#include "content/scene/RaceWiring.h"

namespace content {

void RaceWiring::Viewer(game::RaceManager&) {}

}  // namespace content
