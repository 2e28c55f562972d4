#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {
class AudioSource;
class GameObject;
class Image;
class ParticleSystem;
}  // namespace eng

namespace game {

// The boost button and its charge bar. While it is held the player's car drive boosts and the bar
// drains (a full bar lasts 2.6 s of holding); letting go keeps what is left. An empty bar lets go,
// refills and hides the button: that boost is spent.
class BoostManager : public eng::Behaviour {
public:
    bool isPressing = false;
    eng::Ref<eng::GameObject> boosterButton;
    eng::Ref<eng::ParticleSystem> nosParticles;
    eng::Ref<eng::AudioSource> NosSound;
    eng::Ref<eng::Image> fill;

    static constexpr float kDrainPerSecond = 0.3846154f;
    // What is left of the bar, 0..1.
    float charge() const;

    // The boost button's events.
    void Boost();
    void NOnBoost();
    void PlaySound();
    void StopSound();

    // True while a boost can still be started: the button is there and shown.
    bool available() const;
    // The first switched-on one in the running scenes, or null.
    static BoostManager* Find();

    void Start() override;
    void Update() override;

private:
    eng::Routine FindParticles();
    float charge_ = 1.0f;  // the bar's fill, kept here too for a manager without a bar image
};

}  // namespace game
