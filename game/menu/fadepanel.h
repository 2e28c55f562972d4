#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace game {

// Animation events of the garage's fade panel: hand-offs to the garage and its hydraulic sound.
class fadepanel : public eng::Behaviour {
public:
    eng::Ref<eng::AudioSource> hydraulicSound;

    void Play_Enable();
    void Show_Selected_Car();
    void PlaySound();
    void StopSound();
};

}  // namespace game
