#include "game/race/RaceManager.h"

namespace game {

void RaceManager::Update() {}
void RaceManager::EliminationClock(float /*dt*/) {}
void RaceManager::EndRace(int /*rank*/) {}
void RaceManager::CalculateRaceRewards(int /*pos*/) {}
void RaceManager::KnockoutRacer(Statistics& /*racer*/) {}
Statistics* RaceManager::GetLastPlace() const {
    return nullptr;
}
void RaceManager::AllOpponentsEliminated() {}
void RaceManager::RespawnRacer(eng::GameObject& /*racer*/, eng::GameObject* /*node*/,
                               float /*ignoreCollisionTime*/) {}
void RaceManager::CreateGhostVehicle(eng::GameObject& /*racer*/) {}
void RaceManager::DisableRacerInput(eng::GameObject& /*racer*/) {}
eng::Routine RaceManager::EndRaceSequence() {
    co_return;
}
eng::Routine RaceManager::RespawnSequence(eng::Ref<eng::GameObject> /*racer*/,
                                          float /*ignoreCollisionTime*/) {
    co_return;
}
void RaceManager::StartAutomaticReplay() {}

}  // namespace game
