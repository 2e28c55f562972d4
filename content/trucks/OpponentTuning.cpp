#include "content/trucks/OpponentTuning.h"

#include "game/ai/OpponentControl.h"

namespace content {

void OpponentTuning::ApplyTo(game::OpponentControl& d) {
    // The rays start inside the chassis box, at bumper height, so they see the other trucks and
    // the walls and not the road under the wheels.
    d.sensorHeight = 1.2f;
    // The drive already narrows full lock to what the tyres hold at speed: ask for it early.
    d.steerSensitivity = 0.04f;
    // The brake zones set the speed through the bends; caution is for hairpins and spins.
    d.cautionAngle = 60.0f;
    // Each truck keeps to its own lane for a while, so the pack spreads across the road.
    d.maxWanderDistance = 4.5f;
    // Big wheels climb over each other: keep clear of a truck alongside and pass wide.
    d.avoidanceSensitivity = 0.4f;
    d.sidewayDistance = 4.0f;
    d.angleDistance = 10.0f;
    d.overtakeStrength = 3.5f;
}

}  // namespace content
