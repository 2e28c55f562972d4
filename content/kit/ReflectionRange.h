#pragma once
#include "engine/core/Behaviour.h"

namespace content {

// Keeps the Reflection beside it switched on only while the main camera is within range and in
// front of the surface. Each reflection is one more draw of the scene, so a mirror in every
// truck or a puddle far down the track would cost frames that nobody sees.
class ReflectionRange : public eng::Behaviour {
public:
    float range = 60.0f;  // metres; switched off again a tenth beyond it

    void LateUpdate() override;
};

}  // namespace content
