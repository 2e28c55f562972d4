#pragma once
#include "engine/core/Behaviour.h"

namespace eng {

// Clips what lies below it to its rectangle, for drawing and for pointer hits (scroll views).
class RectMask : public Behaviour {};

}  // namespace eng
