#pragma once
#include "engine/core/Behaviour.h"

namespace game {

// The physics drive of a racer: four plain inputs in, speed and gear out. Everything that drives a
// truck (the player, the opponent driver, the replay, the ghost) writes these inputs and nothing else.
// Two kinds exist: the wheel-collider CarDrive and the simpler LightDrive; callers that need a
// kind's own members ask for that class.
class VehicleDrive : public eng::Behaviour {
public:
    // Inputs, read every physics step.
    float throttle = 0.0f;   // 0..1
    float brake = 0.0f;      // 0..1
    float steer = 0.0f;      // -1..1; the drive clamps (tilt steering may exceed it)
    float handbrake = 0.0f;  // 0..1

    // False holds the truck: no drive torque from the inputs.
    bool canBeControlled = false;

    // Readings.
    virtual float speed() const = 0;     // in the unit the kind reports
    virtual float topSpeed() const = 0;  // same unit
    virtual int currentGear() const = 0;
};

}  // namespace game
