#pragma once
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace eng {

class Transform;

// Analytic inverse kinematics for a limb of two bones (upper and lower, like an arm or a leg).
//
// Solve works on positions only: given the joints' current world positions root -> mid -> end, a
// target for end and a pole point that says which way the middle joint should bend, it returns
// where mid and end go. The bone lengths are kept. A target within reach is met exactly; one
// beyond reach gets the straightened limb pointing at it; one closer than the limb can fold gets
// the end as close as the lengths allow. Degenerate input (target on the root, a pole in line
// with the limb, zero-length bones) falls back to the current bend plane and never yields NaN.
//
// Apply turns the two bone Transforms so their children land on the solved positions, blended
// with the current pose by weight (0 leaves the limb alone, 1 solves fully).
class TwoBoneIK {
public:
    struct Result {
        Vector3 mid;
        Vector3 end;
        bool reached = false;  // false when the target lay out of the limb's reach
    };

    static Result Solve(const Vector3& root, const Vector3& mid, const Vector3& end, const Vector3& target,
                        const Vector3& pole);

    // upper is the root joint's bone, lower the middle joint's; end is the bone at the limb's tip
    // (a child of lower). The goal is blended from the end's current position by weight.
    static void Apply(Transform& upper, Transform& lower, Transform& end, const Vector3& target,
                      const Vector3& pole, float weight);
    // Gives the end bone a world rotation, blended from its current one by weight.
    static void ApplyRotation(Transform& end, const Quaternion& rotation, float weight);
};

}  // namespace eng
