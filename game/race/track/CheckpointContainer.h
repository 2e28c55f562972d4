#pragma once
#include "engine/core/Behaviour.h"

namespace game {

// Marks the holder of a track's gates; each gate below it carries a Checkpoint.
class CheckpointContainer : public eng::Behaviour {};

}  // namespace game
