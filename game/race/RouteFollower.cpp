#include "game/race/RouteFollower.h"

namespace game {

void RouteFollower::Awake() {}
void RouteFollower::OnEnable() {}
void RouteFollower::Update() {}

}  // namespace game
