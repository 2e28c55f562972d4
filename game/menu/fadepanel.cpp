/*
 * Passes two calls on to GarageEvents and plays or stops one sound; a missing instance or sound
 * makes the call do nothing.
 */
#include "game/menu/fadepanel.h"

#include "game/menu/GarageEvents.h"

namespace game {

void fadepanel::Play_Enable() {
    if (GarageEvents::instance) GarageEvents::instance->PlayEnable();
}

void fadepanel::Show_Selected_Car() {
    if (GarageEvents::instance) GarageEvents::instance->SelectedCar();
}

void fadepanel::PlaySound() {
    auto* sound = hydraulicSound.get();
    if (!sound) return;
    sound->SetEnabled(true);
    // Rewinds first, so a repeated call plays from the beginning.
    sound->SetTime(0.0f);
    sound->Play();
}

void fadepanel::StopSound() {
    auto* sound = hydraulicSound.get();
    if (!sound) return;
    sound->SetEnabled(false);
    sound->Stop();
}

}  // namespace game
