#pragma once

namespace eng {

class Animator;

// A behaviour on the animator's object that sets the inverse-kinematics goals; the animator calls
// it once per evaluation, after restoring the pose and before solving.
class AnimatorIKListener {
public:
    virtual ~AnimatorIKListener() = default;
    virtual void OnAnimatorIK(Animator& animator) = 0;
};

}  // namespace eng
