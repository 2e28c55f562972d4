#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace game {

// The splash's hand-over to the menu, held while the privacy question is open.
class LoadingSplashScreen : public eng::Behaviour {
public:
    eng::Ref<eng::GameObject> privacyPanel;  // the initializer's panel; none: always hands over

    void Start() override;

private:
    eng::Routine Sequence();
};

}  // namespace game
