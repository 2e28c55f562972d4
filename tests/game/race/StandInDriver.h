#pragma once
#include "engine/core/Behaviour.h"
#include "game/race/RaceLinks.h"

namespace racefix {

// A driver that does nothing: enough for the race to hand a truck over and take it back.
class StandInDriver : public eng::Behaviour, public game::RaceLinks::OpponentDriver {};

}  // namespace racefix
