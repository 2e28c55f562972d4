#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
}

namespace content {

// What the Proving Ground offers the code that drives on it: a point on each test piece, facing
// the way to take it, and a few measures. It sits on the scene's "ProvingGround" root.
class ProvingGroundInfo : public eng::Component {
public:
    eng::Ref<eng::GameObject> spawnPoint;  // the player's truck starts here, facing down the strip
    eng::Ref<eng::GameObject> stripStart;  // on the start line, facing down the strip
    float stripLength = 0.0f;              // from the start line to the strip's far end, metres
    float stripWidth = 0.0f;
    eng::Ref<eng::GameObject> skidpadCentre;
    float skidpadRadius = 0.0f;             // the outer ring
    eng::Ref<eng::GameObject> circleStart;  // inside the skid pad, facing so a right-hand circle stays on it
    eng::Ref<eng::GameObject> slopeFoot;    // at the foot of the climb, facing up it
    eng::Ref<eng::GameObject> slopeMiddle;  // half-way up the climb, on the surface, facing uphill
    float slopeDegrees = 0.0f;
    eng::Ref<eng::GameObject> jumpApproach;  // 60 m before the take-off, facing it
    eng::Ref<eng::GameObject> jumpTakeoff;   // the foot of the take-off ramp
    eng::Ref<eng::GameObject> jumpLanding;   // the top of the landing slope, past the table
    eng::Ref<eng::GameObject> kicker;        // the foot of the lone kicker
    eng::Ref<eng::GameObject> bumps;         // the start of the bump lane
    eng::Ref<eng::GameObject> wall;          // the middle of the crash wall's face
    eng::Ref<eng::GameObject> route;         // the loop road's waypoints in driving order
    float loopLength = 0.0f;
    eng::Ref<eng::GameObject> hingeStart;    // the hinge trucks' bay, facing down their lane
    eng::Ref<eng::GameObject> player;  // the player's truck, while there is one
};

}  // namespace content
