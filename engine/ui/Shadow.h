#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace eng {

// A drop shadow under the graphic on the same object: the same shapes, shifted and in one colour.
class Shadow : public Behaviour {
public:
    Color effectColor = Color(0.0f, 0.0f, 0.0f, 0.5f);
    Vector2 effectDistance = Vector2(2.0f, -2.0f);  // canvas units
    bool useGraphicAlpha = true;
};

}  // namespace eng
