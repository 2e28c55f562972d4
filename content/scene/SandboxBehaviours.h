#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

namespace content {

// Turns about its vertical axis.
class Spinner : public eng::Behaviour {
public:
    float degreesPerSecond = 90.0f;
    void Update() override;
};

// Slides back and forth along world X on the physics clock.
class Shuttle : public eng::Behaviour {
public:
    float amplitude = 4.0f;
    float speed = 2.0f;
    void Start() override;
    void FixedUpdate() override;

private:
    float originX_ = 0.0f;
};

// Drops a crate from the "Sandbox/Crate" template at a random spot every `interval` seconds.
class CrateSpawner : public eng::Behaviour {
public:
    float interval = 0.5f;
    float radius = 6.0f;
    int spawned = 0;
    void Start() override;
    void Spawn();
};

// Waits out its lifetime, then removes itself.
class Crate : public eng::Behaviour {
public:
    float lifetime = 2.0f;
    void Start() override;

private:
    eng::Routine Live();
};

// Reports the sandbox's state every few seconds.
class SandboxClock : public eng::Behaviour {
public:
    float reportEvery = 2.5f;
    void Start() override;

private:
    eng::Routine Report();
};

}  // namespace content
