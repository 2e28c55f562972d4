#include "game/race/Statistics.h"

namespace game {

void Statistics::Start() {}
void Statistics::Update() {}
void Statistics::OnTriggerEnter(eng::Collider&) {}
void Statistics::FinishRace() {}
void Statistics::AIMode() {}
void Statistics::PlayerMode() {}
void Statistics::RegisterCheckpoint(Checkpoint::CheckpointType, float) {}
void Statistics::NewLap() {}
bool Statistics::isPlayer() const {
    return gameObject().CompareTag("Player");
}
void Statistics::PassNodes() {}
void Statistics::RunClocks(float) {}
void Statistics::CheckWrongway(float) {}
void Statistics::CheckBestLap() {}
void Statistics::StoreBestTime() {}

}  // namespace game
