#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"

namespace game {

// The arena's match clock: counts down, then says whether the player won by their standing.
class gameTimer : public eng::Behaviour {
public:
    static inline gameTimer* instance = nullptr;
    float currentTime = 150;
    eng::Ref<eng::Text> counterText;
    eng::Ref<eng::Component> playerHealth;  // a RaceLinks::DerbyHealth
    bool End = false, loose = false, win = false;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    static std::string ClockText(float seconds);  // "MM:SS"

private:
    eng::Routine FindPlayer();
};

}  // namespace game
