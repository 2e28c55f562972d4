#pragma once
#include "engine/anim/AnimatorIKListener.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace eng {
class Animator;
}

namespace game {

class CarDrive;
class LightDrive;
class Motorbike_Controller;

// Poses a rider on any vehicle: sits it on the seat, puts its hands on the grips and its feet on
// the pegs, and turns its head into the turn as the steering asks. Sits beside the rider's
// Animator, whose inverse-kinematics pass it fills.
class IKRacer : public eng::Behaviour, public eng::AnimatorIKListener {
public:
    eng::Ref<eng::Animator> animator;  // found on this object when created
    bool enableIK = true;
    // The vehicle's controllers, found on the vehicle's root when created; any may be absent.
    eng::Ref<LightDrive> lightDrive;
    eng::Ref<Motorbike_Controller> motorbike;
    eng::Ref<CarDrive> carDrive;
    eng::Ref<eng::Transform> rightHandTarget, leftHandTarget, leftFootTarget, rightFootTarget;
    eng::Ref<eng::Transform> driverLookTarget;
    eng::Vector3 seatPosition;  // the rider's local position
    // Posed hands whose finger rotations the rider's hands copy; unset, the fingers stay as they are.
    eng::Ref<eng::Transform> leftHandRef, rightHandRef;
    float initialDriverLookX = 0.0f;
    float steer = 0.0f;

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnAnimatorIK(eng::Animator& animator) override;

    // Every bone below `hand` (the hand itself left out, in hierarchy order) takes the local rotation
    // of the bone at the same place below `reference`; a shorter list on either side ends the copy.
    static void CopyFingers(eng::Transform& hand, const eng::Transform& reference);
};

}  // namespace game
