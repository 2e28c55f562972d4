#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

namespace game {

// A lamp group of a truck (the brake lights, the reversing lights): every renderer on its object
// and below glows while it is on. Each truck lights its own copy of the material.
class VehicleLight : public eng::Behaviour {
public:
    enum class LightType { Brake = 0, Reverse = 1 };

    LightType lightType = LightType::Brake;
    eng::Color onEmission{1.6f, 0.12f, 0.06f, 1.0f};
    eng::Color offEmission{0.12f, 0.0f, 0.0f, 1.0f};

    void Awake() override;
    bool isOn() const { return on_; }
    void SetOn(bool on);

private:
    void Apply();
    bool on_ = false;
    bool applied_ = false;
};

}  // namespace game
