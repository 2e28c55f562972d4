#include "content/scene/RaceWiring.h"

#include "engine/app/Application.h"
#include "game/replay/ReplayManager.h"

namespace content {

// The race records itself from the start: the replay sits beside the race manager and keeps the
// run's seed, so a saved replay names the race it came from.
void RaceWiring::Replay(eng::GameObject& holder, game::RaceManager&) {
    auto* replay = holder.GetComponent<game::ReplayManager>();
    if (!replay) replay = holder.AddComponent<game::ReplayManager>();
    replay->raceSeed = eng::Application::options().seed;
}

}  // namespace content
