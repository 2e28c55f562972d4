#include "content/scene/RaceWiring.h"

namespace content {

void RaceWiring::Screens() {}

}  // namespace content
