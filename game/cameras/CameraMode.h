#pragma once

namespace game {

// What the player camera shows: the chase view behind the truck, a fixed mount on it, or a mount
// the player may look around from.
enum class CameraMode { Chase = 0, Fixed = 1, FirstPerson = 2 };

}  // namespace game
