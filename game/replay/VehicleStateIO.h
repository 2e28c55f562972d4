#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/replay/VehicleState.h"
#include "game/vehicles/LightDrive.h"
#include "game/vehicles/Motorbike_Controller.h"
#include "game/vehicles/VehicleDrive.h"

namespace game {

// The parts of a racer the replay and the ghost read and write, found once per racer.
struct RacerParts {
    eng::Ref<eng::Rigidbody> rigid;
    eng::Ref<LightDrive> lightDrive;  // each one only when the racer has it
    eng::Ref<VehicleDrive> carDrive;  // first VehicleDrive that is not the light drive
    eng::Ref<Motorbike_Controller> motorbikeController;
    eng::Ref<eng::Transform> motorbikeChassis;
    static RacerParts Find(eng::GameObject& racer);
    bool recordable() const;  // any of the three controller kinds
};

// The one rule for taking a racer's state and putting it back, shared by the replay and the ghost.
struct VehicleStateIO {
    // False (nothing written) when the racer has no controller to take inputs from.
    static bool Capture(const eng::GameObject& racer, const RacerParts& parts, VehicleState& out);
    // normalSpeed: a dynamic body moved at the next step; else kinematic and placed at once.
    static void SetVehicleStateFromReplayFrame(eng::Rigidbody& body, const VehicleState& state, bool normalSpeed);
    static void WriteInputs(const RacerParts& parts, const VehicleState& state, bool controllable);
    static void SetMotorbikeChassisRotation(eng::Transform& chassis, const eng::Quaternion& rotation);
    static VehicleState Lerp(const VehicleState& a, const VehicleState& b, float t);
};

}  // namespace game
