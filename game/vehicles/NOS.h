#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {
class ParticleSystem;
}

namespace game {

class CarFollowCamera;
class MonsterTruckController;

// The hinge truck's nitro: while "NOS" is held the wheel motors pull harder and spin faster, the
// truck is pressed down harder, the flame burns, the engine note rises and the chase camera hangs
// back a little. The boost is taken on the press and given back on the release, once each, so
// presses and releases in any order never leave the truck faster or slower than it was.
class NOS : public eng::Behaviour {
public:
    float SpeedMultiplier = 1.3f;
    float TorqueMultiplier = 1.3f;
    float ZDampingAdd = 0.3f;
    float DampimgSpeed = 0.5f;  // per second
    float IncreasePitch = 0.3f;

    eng::Ref<MonsterTruckController> player;
    // The chase camera whose damping the nitro raises: one among the truck's children, else the one
    // following the truck.
    eng::Ref<CarFollowCamera> cameraBody;
    eng::Ref<eng::ParticleSystem> NOSParticle;
    float DefaultDamping = 0.0f;

    // True between a press that took the boost and the release that gives it back.
    bool applied() const { return applied_; }

    void StartNOS();
    void StopNOS();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Subscribe();
    void Unsubscribe();
    CarFollowCamera* FindCamera() const;

    bool applied_ = false;
    int pressId_ = -1, releaseId_ = -1;
    // What the truck had before the boost, and what the boost made of it.
    float baseTorque_ = 0.0f, baseSpeed_ = 0.0f, baseDown_ = 0.0f, basePitch_ = 0.0f;
    float boostTorque_ = 0.0f, boostSpeed_ = 0.0f, boostDown_ = 0.0f, boostPitch_ = 0.0f;
};

}  // namespace game
