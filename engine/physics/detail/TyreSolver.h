#pragma once
// Private to engine/physics.
#include <vector>

#include "engine/physics/detail/WorldImpl.h"

namespace eng {

// The tyres of one body pushing on the ground together. Each tyre's sideways force, and its forward
// force while it is braked still or locked and sliding, is settled over all the body's tyres at
// once: none pushes harder than it takes to stop its slide by the end of the step (gravity and the
// step's other forces counted), and none past its own grip, an ellipse of forward and sideways
// force. Allocates nothing.
class TyreSolver {
public:
    struct Tyre {
        btVector3 at{0, 0, 0};                          // where its force acts, from the centre of mass
        btVector3 forward{0, 0, 1}, side{1, 0, 0};      // along the ground
        btVector3 ground{0, 0, 0};                      // the ground's velocity there
        btVector3 support{0, 0, 0};                     // its suspension force
        float forwardGrip = 0.0f, sidewaysGrip = 0.0f;  // the grip ellipse's half axes (N)
        float sidewaysLimit = 0.0f;                     // most sideways force it may give
        // The forward force stays as given unless free; then it is found within [low, high].
        bool forwardFree = false;
        float forwardLow = 0.0f, forwardHigh = 0.0f;
        float forwardForce = 0.0f, sidewaysForce = 0.0f;  // in: a first guess; out: the forces
    };

    static void Solve(const btRigidBody& body, float dt, std::vector<Tyre>& tyres);
};

}  // namespace eng
