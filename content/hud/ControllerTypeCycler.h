#pragma once
#include "engine/core/Behaviour.h"

namespace content {

// Steps the drive's mobile controller type through all four every `interval` seconds, for looking
// at each set of on-screen controls in turn.
class ControllerTypeCycler : public eng::Behaviour {
public:
    float interval = 1.0f;
    void Update() override;

private:
    float elapsed_ = 0.0f;
};

}  // namespace content
