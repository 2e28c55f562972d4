#pragma once
#include "engine/core/Behaviour.h"

namespace game {

// Marks the object that carries a scene's camera-switch controls; it does nothing itself.
class CameraSwitcher : public eng::Behaviour {};

}  // namespace game
