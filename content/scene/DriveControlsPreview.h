#pragma once

namespace content {

// "Drive Controls Preview": a truck parked on open ground seen from behind, with the car drive's
// on-screen controls shown as on a phone, stepping through the four controller types once a second
// (touch buttons, tilt, steering wheel, thumb stick). For looking at the controls' layout.
void RegisterDriveControlsPreview();

}  // namespace content
