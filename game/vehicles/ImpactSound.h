#pragma once
#include <array>
#include <memory>

#include "engine/core/Behaviour.h"

namespace eng {
class AudioClip;
}

namespace game {

// A knock, thump or crunch where the truck hits something, louder and heavier the harder the hit;
// played through the race's sound manager, none without one.
class ImpactSound : public eng::Behaviour {
public:
    enum class Strength { None = -1, Light = 0, Medium = 1, Heavy = 2 };

    std::array<std::shared_ptr<eng::AudioClip>, 3> clips;  // light, medium, heavy
    float minSpeed = 4.0f;     // m/s of relative speed below which nothing sounds
    float mediumSpeed = 9.0f;  // m/s from which the medium clip plays
    float heavySpeed = 18.0f;  // m/s from which the heavy clip plays
    float cooldown = 0.15f;    // s between two sounds, so a scrape is not a machine gun

    void OnCollisionEnter(const eng::Collision& collision) override;

    Strength StrengthFor(float speed) const;
    float VolumeFor(float speed) const;  // 0.2 at minSpeed rising to 1

private:
    float lastPlayed_ = -1e9f;
};

}  // namespace game
