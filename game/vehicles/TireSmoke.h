#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {
class ParticleSystem;
}

namespace game {

// A tyre-smoke effect the truck's wheel-skid switch turns on and off while its wheel slips.
class TireSmoke : public eng::Behaviour {
public:
    eng::Ref<eng::ParticleSystem> smoke;  // found on this object or below it when left empty

    void playSmoke();
    void stopSmoke();

    void Awake() override;
};

}  // namespace game
