/*
 * Holds the moving parts of the sandbox: turning, sliding, dropping crates, removing them and
 * logging the count. CrateSpawner keeps the running total, and SandboxClock finds it by object
 * name for each report.
 */
#include "content/scene/SandboxBehaviours.h"

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/math/Format.h"
#include "engine/math/Mathf.h"

namespace content {

void Spinner::Update() {
    transform().Rotate({0.0f, degreesPerSecond * eng::Time::deltaTime(), 0.0f});
}

void Shuttle::Start() {
    originX_ = transform().position().x;
}

void Shuttle::FixedUpdate() {
    eng::Vector3 p = transform().position();
    // PingPong runs from 0 to twice the amplitude and back. With amplitude 4 and speed 2 the
    // object goes from 4 left of its start to 4 right in 4 seconds.
    p.x = originX_ - amplitude + eng::Mathf::PingPong(eng::Time::time() * speed, 2.0f * amplitude);
    transform().SetPosition(p);
}

void CrateSpawner::Start() {
    // The first crate falls after one full interval, not at once.
    InvokeRepeating(&CrateSpawner::Spawn, interval, interval);
}

void CrateSpawner::Spawn() {
    const eng::GameObject* crate = eng::Resources::Load("Sandbox/Crate");
    if (!crate) return;
    const eng::Vector2 spot = eng::Random::insideUnitCircle() * radius;
    // The disc's y becomes world z, so crates scatter over the ground from a height of 3.
    eng::Instantiate(*crate, eng::Vector3{spot.x, 3.0f, spot.y},
                     eng::Quaternion::Euler(0, eng::Random::Range(0.0f, 360.0f), 0));
    ++spawned;
}

void Crate::Start() {
    StartRoutine(Live());
}

eng::Routine Crate::Live() {
    co_await eng::WaitForSeconds{lifetime};
    eng::Object::Destroy(&gameObject());
}

void SandboxClock::Start() {
    StartRoutine(Report());
}

eng::Routine SandboxClock::Report() {
    for (;;) {
        co_await eng::WaitForSeconds{reportEvery};
        const auto* spawner = eng::GameObject::Find("Spawner");
        const int spawned = spawner ? spawner->GetComponent<CrateSpawner>()->spawned : 0;
        eng::Log::Info("Sandbox: " + eng::Format::Fixed(eng::Time::time(), 1) + " s, " +
                       std::to_string(spawned) + " crates dropped");
    }
}

}  // namespace content
