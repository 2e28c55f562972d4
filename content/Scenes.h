#pragma once

namespace content {

// Installs the game's interface palette and icons, registers every scene and template the game
// has, and the build list. Safe to call again.
void RegisterScenes();

}  // namespace content
