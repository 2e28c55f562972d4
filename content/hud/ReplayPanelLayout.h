#pragma once

namespace game {
class RaceUI;
class ReplayScreenControls;
}  // namespace game

namespace content {

// The replay's controls on the race screens the HUD built: "REPLAY" and "SAVE REPLAY" (with the
// saved note) on the result card, a row of playback buttons and the speed over the replay's bar,
// and the bar itself made draggable. With no controls given (a race), a race set of controls is
// made; the viewer passes its own, which play at any rate.
struct ReplayPanelLayout {
    static game::ReplayScreenControls* Build(game::RaceUI& ui, game::ReplayScreenControls* viewer = nullptr);
};

}  // namespace content
