#include "game/vehicles/CarDriveInput.h"

namespace game {

DriveCommands CarDriveInput::Read() { return {}; }

}  // namespace game
