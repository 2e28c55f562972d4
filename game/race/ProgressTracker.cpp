#include "game/race/ProgressTracker.h"

namespace game {

void ProgressTracker::Awake() {}
void ProgressTracker::Start() {}
void ProgressTracker::Update() {}
void ProgressTracker::OnDestroy() {}

}  // namespace game
