#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace eng {
class GameObject;
}

namespace game {

// The start-up scene's first step: the privacy-policy question on the very first run, then the
// coin balance key and the menu.
class GameInitializer : public eng::Behaviour {
public:
    eng::Ref<eng::GameObject> panel;  // the privacy-policy panel

    void Start() override;
    // The panel's buttons; the answer itself is not kept, only that one was given.
    void Accept();
    void Decline();

private:
    void Answer();
    eng::Routine load();
};

}  // namespace game
