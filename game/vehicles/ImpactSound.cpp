/*
 * Turns a collision into one sound at the point of contact. The relative speed selects both the
 * clip, through StrengthFor, and the loudness, through VolumeFor.
 */
#include "game/vehicles/ImpactSound.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "game/ui/SoundManager.h"

namespace game {

ImpactSound::Strength ImpactSound::StrengthFor(float speed) const {
    if (speed < minSpeed) return Strength::None;
    if (speed < mediumSpeed) return Strength::Light;
    return speed < heavySpeed ? Strength::Medium : Strength::Heavy;
}

// The 0.2 floor holds up to 6.8 m/s with the default minSpeed; 11 m/s gives 0.5 and 18 m/s reaches
// full volume.
float ImpactSound::VolumeFor(float speed) const { return std::clamp((speed - minSpeed) / 14.0f, 0.2f, 1.0f); }

void ImpactSound::OnCollisionEnter(const eng::Collision& collision) {
    SoundManager* manager = SoundManager::instance;
    if (!manager) return;
    const float speed = collision.relativeVelocity.magnitude();
    const Strength strength = StrengthFor(speed);
    if (strength == Strength::None) return;
    const float now = eng::Time::time();
    if (now - lastPlayed_ < cooldown) return;
    const auto& clip = clips[static_cast<size_t>(strength)];
    if (!clip) return;
    // Stamped only once a clip is certain to be requested, so a hit too soft or without a clip
    // does not start the cooldown.
    lastPlayed_ = now;
    const eng::Vector3 at =
        collision.contactCount() > 0 ? collision.GetContact(0).point : transform().position();
    manager->PlayClip(clip, at, VolumeFor(speed), 4.0f);
}

}  // namespace game
