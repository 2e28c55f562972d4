#pragma once
#include "engine/core/Behaviour.h"

namespace content {

// Turns its object slowly round the vertical axis: a truck on show.
class Turntable : public eng::Behaviour {
public:
    float degreesPerSecond = 24.0f;
    void Update() override;
};

}  // namespace content
