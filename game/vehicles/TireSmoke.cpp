/*
 * Switches a particle system on and off; it is stopped on waking, so nothing shows until playSmoke
 * is called, and without one each call does nothing.
 */
#include "game/vehicles/TireSmoke.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

namespace game {

void TireSmoke::Awake() {
    if (!smoke) smoke = gameObject().GetComponentInChildren<eng::ParticleSystem>(true);
    if (eng::ParticleSystem* ps = smoke.get()) ps->Stop();
}

void TireSmoke::playSmoke() {
    if (eng::ParticleSystem* ps = smoke.get()) ps->Play();
}

void TireSmoke::stopSmoke() {
    if (eng::ParticleSystem* ps = smoke.get()) ps->Stop();
}

}  // namespace game
