#pragma once

namespace content {

// Registers every scene and template the game has, and the build list. Safe to call again.
void RegisterScenes();

}  // namespace content
