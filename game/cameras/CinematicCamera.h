#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace eng {
class GameObject;
}

namespace game {

// The trackside view (replays, and a race watched from the roadside): stands at whichever of the
// trackside positions is nearest the player's truck and follows it with a long lens that widens as
// the truck drives away. The zoom runs on unscaled time, so it carries on while the game is paused.
class CinematicCamera : public eng::Behaviour {
public:
    eng::Ref<eng::Transform> target;                  // the "Player" object when empty
    eng::Ref<eng::GameObject> CameraPositionsParent;  // its descendants are the positions
    std::vector<eng::Ref<eng::Transform>> cameraPositions;
    eng::Ref<eng::Transform> closestPosition;

    void Start() override;
    void Update() override;
    void LateUpdate() override;

    // The field of view the lens heads for with the target this far away, degrees.
    static float WantedFieldOfView(float distanceToTarget);
};

}  // namespace game
