/*
 * Gives a truck a temporary boost while its nitro input is held, and eases the chase camera's
 * damping alongside it. Start finds the truck, camera and flame, then hooks the input's press and
 * release to StartNOS and StopNOS. Those two change the truck's tuning directly, sharing the saved
 * base and boosted figures and the applied_ flag. Update handles the camera separately, reading
 * the input itself each frame.
 */
#include "game/vehicles/NOS.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/ParticleSystem.h"
#include "game/vehicles/CarControls.h"
#include "game/vehicles/CarFollowCamera.h"
#include "game/vehicles/MonsterTruckController.h"

namespace game {

namespace {
eng::InputAction* NosAction(MonsterTruckController* truck) {
    return truck && truck->inputs ? truck->inputs->Car().NOS() : nullptr;
}
}  // namespace

CarFollowCamera* NOS::FindCamera() const {
    if (auto* own = GetComponentInChildren<CarFollowCamera>(true)) return own;
    std::vector<CarFollowCamera*> cameras;
    eng::GameObject::FindObjectsOfType(cameras);
    for (CarFollowCamera* c : cameras)
        if (c->target.get() == &transform()) return c;
    return nullptr;
}

void NOS::Start() {
    if (!NOSParticle)
        if (eng::GameObject* tagged = eng::GameObject::FindWithTag("NOS Particle"))
            NOSParticle = tagged->GetComponent<eng::ParticleSystem>();
    // The truck has to be found before Subscribe, which reaches the input action through it.
    player = GetComponent<MonsterTruckController>();
    if (!cameraBody) cameraBody = FindCamera();
    // Taken before Update first moves the damping, so it is the resting value the camera eases
    // back to.
    if (CarFollowCamera* c = cameraBody.get()) DefaultDamping = c->positionDamping;
    Subscribe();
}

void NOS::Subscribe() {
    eng::InputAction* action = NosAction(player.get());
    if (!action) return;
    pressId_ = action->OnStarted([this](const eng::InputAction::CallbackContext&) { StartNOS(); });
    releaseId_ = action->OnCanceled([this](const eng::InputAction::CallbackContext&) { StopNOS(); });
}

void NOS::Unsubscribe() {
    // A truck controller already gone took its actions, and these callbacks, with it.
    if (eng::InputAction* action = NosAction(player.get())) {
        // An id of -1 means nothing was registered, as when Start found no action.
        if (pressId_ >= 0) action->RemoveCallback(pressId_);
        if (releaseId_ >= 0) action->RemoveCallback(releaseId_);
    }
    pressId_ = releaseId_ = -1;
}

void NOS::OnDestroy() {
    // A boost still held at destruction is given back to the truck here, before the release
    // callback that would have done it is removed.
    StopNOS();
    Unsubscribe();
}

void NOS::StartNOS() {
    MonsterTruckController* truck = player.get();
    // A second press during a boost must stop here, or the boosted figures would be saved as the
    // base and multiplied again.
    if (!truck || applied_) return;
    applied_ = true;
    baseTorque_ = truck->torque;
    baseSpeed_ = truck->angularSpeed;
    baseDown_ = truck->downForce;
    basePitch_ = truck->maxPitch;
    truck->torque *= TorqueMultiplier;
    truck->angularSpeed *= SpeedMultiplier;
    truck->downForce *= SpeedMultiplier;
    truck->maxPitch += IncreasePitch;
    boostTorque_ = truck->torque;
    boostSpeed_ = truck->angularSpeed;
    boostDown_ = truck->downForce;
    boostPitch_ = truck->maxPitch;
    if (eng::ParticleSystem* p = NOSParticle.get()) p->Play();
}

void NOS::StopNOS() {
    MonsterTruckController* truck = player.get();
    if (!truck || !applied_) return;
    applied_ = false;
    // Back to exactly what it was; a value someone else changed meanwhile loses only the boost.
    auto undo = [](float& value, float boosted, float base, auto inverse) {
        // Dividing a float by what it was multiplied by may miss the original slightly, so an
        // untouched value gets its saved base. With a multiplier of 1.3, torque 1000 becomes 1300
        // and returns to 1000; if other code set it to 650 meanwhile, it ends at 500.
        value = value == boosted ? base : inverse(value);
    };
    undo(truck->torque, boostTorque_, baseTorque_, [this](float v) { return v / TorqueMultiplier; });
    undo(truck->angularSpeed, boostSpeed_, baseSpeed_, [this](float v) { return v / SpeedMultiplier; });
    undo(truck->downForce, boostDown_, baseDown_, [this](float v) { return v / SpeedMultiplier; });
    undo(truck->maxPitch, boostPitch_, basePitch_, [this](float v) { return v - IncreasePitch; });
    if (eng::ParticleSystem* p = NOSParticle.get()) p->Stop();
}

void NOS::Update() {
    CarFollowCamera* c = cameraBody.get();
    if (!c) return;
    const eng::InputAction* action = NosAction(player.get());
    const bool held = action && action->ReadFloat() > 0.0f;
    const float target = held ? DefaultDamping + ZDampingAdd : DefaultDamping;
    // With the default figures the damping moves 0.3 at 0.5 per second, so it takes about 0.6 s
    // each way.
    c->positionDamping = eng::Mathf::MoveTowards(c->positionDamping, target, DampimgSpeed * eng::Time::deltaTime());
}

}  // namespace game
