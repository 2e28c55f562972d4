#pragma once
#include "engine/core/Behaviour.h"

namespace game {

// Takes the replay's states late in each physics step, after the drivers and the drives have run:
// the inputs kept are the ones this step drives by, while the pose is still the one it starts from
// (the physics runs after every hook). Added by the ReplayManager beside itself.
class ReplayRecorder : public eng::Behaviour {
public:
    static constexpr int executionOrder = 100;
    void FixedUpdate() override;
};

}  // namespace game
