#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace game {

// The minimap camera: looks down on the track, optionally moving over the player's truck and
// turning with its heading.
class MinimapFollowTarget : public eng::Behaviour {
public:
    eng::Ref<eng::Transform> target;  // the "Player" object when empty
    float height = 100.0f;
    bool followPosition = false;
    bool followRotation = false;

    void Update() override;
    void LateUpdate() override;
};

}  // namespace game
