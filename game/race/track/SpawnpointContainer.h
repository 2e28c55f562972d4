#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace game {

// Marks the holder of a track's grid slots. The race takes its slots from the holder's descendants;
// the list and colour are kept for tools and tests that draw or check the grid.
class SpawnpointContainer : public eng::Behaviour {
public:
    std::vector<eng::Ref<eng::GameObject>> spawnpoints;
    eng::Color spawnpointColor{1, 0, 0, 0.5f};
};

}  // namespace game
