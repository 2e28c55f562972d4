#include "game/replay/GhostVehicle.h"

namespace game {

void GhostVehicle::Awake() {}

void GhostVehicle::Start() {}

void GhostVehicle::FixedUpdate() {}

void GhostVehicle::CacheValues() {}

void GhostVehicle::UseCachedValues() {}

void GhostVehicle::ClearValues() {}

void GhostVehicle::StartGhost() {}

void GhostVehicle::SetVehicleStateFromReplayFrame(eng::Rigidbody&, const VehicleState&, bool) {}

void GhostVehicle::SetMotorbikeChassisRotation(eng::Transform&, const eng::Quaternion&) {}

float GhostVehicle::lapFramesTime(int) const { return 0; }

std::filesystem::path GhostVehicle::GhostFilePath(const std::string&) { return {}; }

void GhostVehicle::Record() {}

void GhostVehicle::PlayBack() {}

void GhostVehicle::SpawnFileGhost() {}

void GhostVehicle::SaveBestLap() {}

}  // namespace game
