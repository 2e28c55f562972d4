#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/physics/Collider.h"

namespace game {

// The flying start of a time trial: the truck rolls up to the line and the clock starts there.
class TimeTrialConfig : public eng::Behaviour {
public:
    bool runningRoutine = false;
    static inline bool stayOnAutoDrive = false;  // the headless autopilot keeps driving past the line
    void Start() override;
    void OnTriggerEnter(eng::Collider& other) override;

private:
    eng::Routine StartSequence();
    bool autoDriven_ = false;
};

}  // namespace game
