#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
}

namespace content {

// The vehicle the command line chose for the player, given to the race manager once the stored race
// preferences (which name the profile's truck) have been read and before anyone is spawned.
class RaceVehicleChoice : public eng::Behaviour {
public:
    static constexpr int executionOrder = -10;  // before the race manager spawns the grid

    eng::Ref<eng::GameObject> playerCar;  // template

    void Start() override;
};

}  // namespace content
