#include "game/race/TimeTrialConfig.h"

namespace game {

void TimeTrialConfig::Start() {}

void TimeTrialConfig::OnTriggerEnter(eng::Collider&) {}

eng::Routine TimeTrialConfig::StartSequence() { co_return; }

}  // namespace game
