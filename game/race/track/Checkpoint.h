#pragma once
#include "engine/core/Behaviour.h"

namespace game {

// A gate on the track: a speed trap that reads the racer's speed, or a time checkpoint that adds
// time to a count-down race's clock.
class Checkpoint : public eng::Behaviour {
public:
    enum class CheckpointType { Speedtrap = 0, TimeCheckpoint = 1 };

    CheckpointType checkpointType = CheckpointType::Speedtrap;
    float timeToAdd = 10.0f;  // seconds
};

}  // namespace game
