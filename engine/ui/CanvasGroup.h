#pragma once
#include "engine/core/Behaviour.h"

namespace eng {

// Fades and gates a whole branch of the interface: alpha multiplies every graphic below, and
// interactable / blocksRaycasts switch its widgets' input off (blocksRaycasts false lets pointer
// events through to what lies behind).
class CanvasGroup : public Behaviour {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

}  // namespace eng
