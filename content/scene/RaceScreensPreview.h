#pragma once

namespace content {

// "HUD Preview Grid", "HUD Preview Race", "HUD Preview Pause" and "HUD Preview Result": the first
// track's race brought to each screen by itself, the computer driving the player's truck and the
// on-screen controls shown on any device, for looking at the HUD at every screen size.
void RegisterRaceScreensPreview();

}  // namespace content
