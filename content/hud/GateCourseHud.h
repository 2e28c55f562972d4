#pragma once

namespace game {
class TrackManager;
class gameTimer;
}  // namespace game

namespace content {

// The free drive's timing texts: the gate course's lap and best lap top left ("GateTimes"), and
// the match clock top centre ("MatchClock"), each on its own small canvas over the scene.
struct GateCourseHud {
    static void Build(game::TrackManager& course);
    static void BuildClock(game::gameTimer& clock);
};

}  // namespace content
