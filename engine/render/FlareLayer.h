#pragma once
#include "engine/core/Behaviour.h"

namespace eng {

// Marks a camera that draws lens flares. The renderer draws none; the component exists so camera
// set-ups that add one work unchanged.
class FlareLayer : public Behaviour {};

}  // namespace eng
