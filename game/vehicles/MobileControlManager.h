#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {
class Button;
class GameObject;
}  // namespace eng

namespace game {

class PlayerControl;

// The race's touch interface for a player on a light drive: shows the touch panel or the tilt
// panel as the player chose, and hands the shown panel's buttons to the input manager.
class MobileControlManager : public eng::Behaviour {
public:
    static inline MobileControlManager* instance = nullptr;

    eng::Ref<PlayerControl> playerControl;
    eng::Ref<eng::GameObject> touchPanel;
    eng::Ref<eng::GameObject> tiltPanel;

    void Awake() override;
    void OnDestroy() override;

    // Shows the chosen panel, sets the control's steer type and wires the shown buttons.
    void UpdateControls(PlayerControl& control);

private:
    void WireButtons();
    // Click listeners this manager added, so wiring again (a panel swap mid-race) does not stack them.
    struct Wired {
        eng::Ref<eng::Button> button;
        int listener = 0;
    };
    std::vector<Wired> wired_;
};

}  // namespace game
