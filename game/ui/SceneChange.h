#pragma once
#include "engine/core/Behaviour.h"

namespace game {

// A button that swaps between the first two scenes of the build list.
class SceneChange : public eng::Behaviour {
public:
    void Start() override;
    void ChangeScene();
};

}  // namespace game
