#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "game/race/TrackManager.h"

namespace game {

// The trigger of one gate: tells the course when the player drives through.
class GateDetector : public eng::Behaviour {
public:
    eng::Ref<TrackManager> manager;
    eng::Ref<eng::AudioSource> sound;
    void Awake() override;
    void OnTriggerEnter(eng::Collider& other) override;
};

}  // namespace game
