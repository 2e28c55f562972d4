#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {
class Collision;
}

namespace game {

class CarDrive;

// The car drive's own collision damage: a knock harder than minImpactSpeed takes health off while
// the drive's damage flag is set (a derby's override behaviour doubles it). Landings and bumps
// from below do not count. It dents nothing.
class CarDamage : public eng::Behaviour {
public:
    float maxHealth = 100.0f;
    float health = 100.0f;
    float minImpactSpeed = 5.0f;   // m/s of closing speed before a knock hurts
    float damagePerSpeed = 2.5f;   // health per m/s above it
    float overrideMultiplier = 2.0f;
    float lastDamage = 0.0f;       // health the last knock took

    bool isWrecked() const { return health <= 0.0f; }
    // Takes health off (not below 0) when the drive's damage flag is set; returns what it took.
    float TakeDamage(float amount);
    void Repair() { health = maxHealth; }

    void Awake() override;
    void OnCollisionEnter(const eng::Collision& collision) override;

private:
    eng::Ref<CarDrive> drive_;
};

}  // namespace game
