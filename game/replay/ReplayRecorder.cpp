/*
 * Calls Record once per physics step while the ReplayManager on the same object is recording.
 */
#include "game/replay/ReplayRecorder.h"

#include "game/replay/ReplayManager.h"

namespace game {

void ReplayRecorder::FixedUpdate() {
    ReplayManager* replay = GetComponent<ReplayManager>();
    if (replay && replay->replayState == ReplayManager::ReplayState::Recording) replay->Record();
}

}  // namespace game
