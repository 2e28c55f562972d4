#include "game/replay/VehicleStateIO.h"

namespace game {

RacerParts RacerParts::Find(eng::GameObject&) { return {}; }

bool RacerParts::recordable() const { return false; }

bool VehicleStateIO::Capture(const eng::GameObject&, const RacerParts&, VehicleState&) { return false; }

void VehicleStateIO::SetVehicleStateFromReplayFrame(eng::Rigidbody&, const VehicleState&, bool) {}

void VehicleStateIO::WriteInputs(const RacerParts&, const VehicleState&, bool) {}

void VehicleStateIO::SetMotorbikeChassisRotation(eng::Transform&, const eng::Quaternion&) {}

VehicleState VehicleStateIO::Lerp(const VehicleState& a, const VehicleState&, float) { return a; }

}  // namespace game
