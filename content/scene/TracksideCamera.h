#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace game {
class CarFollowCamera;
}

namespace content {

// Cuts the view to a camera standing beside a sight while the truck is at it (the jump from the
// side, say), then hands back to the follow camera. On the camera's object, after the follow camera.
class TracksideCamera : public eng::Behaviour {
public:
    struct Spot {
        eng::Vector3 eye;      // where the camera stands
        eng::Vector3 centre;   // the middle of what it watches
        float radius = 30.0f;  // it watches while the truck is this close to the centre
    };

    std::vector<Spot> spots;
    eng::Ref<eng::Transform> target;
    eng::Ref<game::CarFollowCamera> follow;
    float fieldOfView = 42.0f;

    int activeSpot() const { return active_; }
    void LateUpdate() override;

private:
    int active_ = -1;
};

}  // namespace content
