#pragma once
#include "engine/core/Ref.h"

namespace game {

class UIButton;

// The on-screen buttons of the shown touch or tilt panel, filled in by MobileControlManager. Any of
// them may be missing; a missing one reads as released.
struct MobileInput {
    eng::Ref<UIButton> accelerate;
    eng::Ref<UIButton> brake;
    eng::Ref<UIButton> handBrake;
    eng::Ref<UIButton> nitro;
    eng::Ref<UIButton> steerRight;
    eng::Ref<UIButton> steerLeft;
};

}  // namespace game
