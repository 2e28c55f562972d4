#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
}

namespace game {

class Statistics;

// On a racer: turns its arrow towards the racer's next route node while the race is on.
class WaypointArrow : public eng::Behaviour {
public:
    eng::Ref<Statistics> stats;
    eng::Ref<eng::GameObject> waypointArrow;  // the object named "WaypointArrow"
    float rotateSpeed = 2.0f;
    bool show = true;

    void Start() override;
    void Update() override;
};

}  // namespace game
