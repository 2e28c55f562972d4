#include "game/hud/DriftPointController.h"

namespace game {

void DriftPointController::OnEnable() {}

void DriftPointController::Start() {}

void DriftPointController::Update() {}

void DriftPointController::OnCollisionEnter(const eng::Collision&) {}

float DriftPointController::totalDriftPoints() const { return 0; }

float DriftPointController::currentDriftPoints() const { return 0; }

float DriftPointController::driftMultiplier() const { return 0; }

float DriftPointController::bestDrift() const { return 0; }

float DriftPointController::longestDrift() const { return 0; }

void DriftPointController::BankDrift() {}

void DriftPointController::FailDrift() {}

}  // namespace game
