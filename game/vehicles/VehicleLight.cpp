/*
 * Writes the lamp state into the emission colour of the materials, skipping calls that change
 * nothing.
 */
#include "game/vehicles/VehicleLight.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace game {

void VehicleLight::Awake() { Apply(); }

void VehicleLight::SetOn(bool on) {
    // applied_ lets a first call for off through, although on_ already starts false.
    if (on == on_ && applied_) return;
    on_ = on;
    Apply();
}

void VehicleLight::Apply() {
    applied_ = true;
    for (eng::Renderer* r : gameObject().GetComponentsInChildren<eng::Renderer>(true))
        for (const auto& m : r->materials()) m->SetColor("_EmissionColor", on_ ? onEmission : offEmission);
}

}  // namespace game
