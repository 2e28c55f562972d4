#include "game/race/GateDetector.h"

namespace game {

void GateDetector::Awake() {}

void GateDetector::OnTriggerEnter(eng::Collider&) {}

}  // namespace game
