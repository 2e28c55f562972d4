#include "game/race/RaceManager.h"

#include "engine/math/Format.h"

namespace game {

void RaceManager::Awake() {}
void RaceManager::Start() {}
void RaceManager::OnDestroy() {}
void RaceManager::SpawnRacers() {}
void RaceManager::SetRacerPreferences() {}
eng::Routine RaceManager::Countdown(float /*delay*/) {
    co_return;
}
void RaceManager::StartRace() {}
void RaceManager::PauseRace() {}
void RaceManager::SwitchRaceState(RaceState state) {
    raceState = state;
}
void RaceManager::ChangeLayer(eng::GameObject& /*racer*/, std::string_view /*layerName*/) {}
std::string RaceManager::FormatTime(float time) {
    return eng::Format::Time(time);
}
const char* RaceManager::RaceTypeName(RaceType /*t*/) {
    return "";
}
bool RaceManager::ParseRaceType(std::string_view /*name*/, RaceType& /*out*/) {
    return false;
}
std::vector<Statistics*> RaceManager::Racers() const {
    return {};
}
bool RaceManager::IsTrackRace() const {
    return false;
}
void RaceManager::ShowInfo(const std::string& /*text*/, float /*seconds*/) {}
void RaceManager::AdjustForRaceType() {}
void RaceManager::FaceRouteWaypoints() {}
void RaceManager::LoadRacerNames() {}

}  // namespace game
