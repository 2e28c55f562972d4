/*
 * Drains a boost charge while the boost is held and shuts the boost off when it runs out. Boost
 * and NOnBoost set the pressed flag, and Update acts on it every frame. The charge lives in the
 * fill image when there is one, otherwise in charge_.
 */
#include "game/vehicles/BoostManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"

namespace game {

void BoostManager::Start() {
    StartRoutine(FindParticles());
}

// The truck and its flame may come into the scene a moment after the HUD.
eng::Routine BoostManager::FindParticles() {
    co_await eng::WaitForSeconds{0.5f};
    if (eng::GameObject* tagged = eng::GameObject::FindWithTag("NOSParticle"))
        if (auto* effect = tagged->GetComponent<eng::ParticleSystem>()) nosParticles = effect;
}

void BoostManager::Boost() {
    isPressing = true;
}

void BoostManager::NOnBoost() {
    if (eng::ParticleSystem* p = nosParticles.get()) p->Stop();
    isPressing = false;
}

// Needs Boost as well: Update stops the particles again in any frame where isPressing is false.
void BoostManager::PlaySound() {
    if (eng::ParticleSystem* p = nosParticles.get()) p->Play();
    if (eng::AudioSource* s = NosSound.get()) s->Play();
}

void BoostManager::StopSound() {
    if (eng::AudioSource* s = NosSound.get()) s->Stop();
}

// Without a button only this component's own state counts. An emptied charge hides the button, so
// this stays false until the button is shown again.
bool BoostManager::available() const {
    const eng::GameObject* button = boosterButton.get();
    return isActiveAndEnabled() && (!button || button->activeInHierarchy());
}

float BoostManager::charge() const {
    const eng::Image* bar = fill.get();
    return bar ? bar->fillAmount() : charge_;
}

BoostManager* BoostManager::Find() {
    return eng::GameObject::FindObjectOfType<BoostManager>();
}

void BoostManager::Update() {
    if (!isPressing) {
        NOnBoost();
        return;
    }
    eng::Image* bar = fill.get();
    // A charge of 0.5 lasts 0.5 / kDrainPerSecond seconds, whatever the frame rate.
    float left = (bar ? bar->fillAmount() : charge_) - eng::Time::deltaTime() * kDrainPerSecond;
    if (left <= 0.0f) {
        NOnBoost();
        StopSound();
        // The charge is refilled as the button is hidden, so the next boost starts from a full
        // bar.
        left = 1.0f;
        if (eng::GameObject* button = boosterButton.get()) button->SetActive(false);
    }
    charge_ = left;
    if (bar) bar->SetFillAmount(left);
}

}  // namespace game
