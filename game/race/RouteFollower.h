#pragma once
#include "engine/core/Behaviour.h"
#include "game/race/RaceLinks.h"

namespace game {

// A plain driver for a racer: steers at the route marker ahead, eases off for corners, and puts
// the truck back on the route when it has been stuck. Drives opponents until a real opponent
// driver replaces it, the player's truck after the finish, and the trucks of scripted races.
class RouteFollower : public eng::Behaviour, public RaceLinks::OpponentDriver {
public:
    float targetSpeed = 90.0f;    // km/h on a straight
    float cornerSlowdown = 0.5f;  // km/h taken off per degree of heading change ahead
    float stuckSeconds = 3.0f;    // below 2 km/h this long after the start: respawn
    float lostDistance = 30.0f;   // m from its progress point, or on its side or roof...
    float lostSeconds = 2.0f;     // ...this long: respawn

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    float stuckTimer_ = 0.0f;
    float lostTimer_ = 0.0f;
};

}  // namespace game
