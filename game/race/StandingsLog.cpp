#include "game/race/StandingsLog.h"

namespace game {

void StandingsLog::Print(std::string_view) {}

void StandingsLog::Text(std::string_view, std::string_view) {}

}  // namespace game
