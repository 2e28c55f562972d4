#pragma once
#include "engine/math/Vector2.h"

namespace eng {

// Where a finger is in its life: Began and Ended last one frame each.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen this frame, positions in pixels with the origin at the bottom left.
struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;  // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace eng
