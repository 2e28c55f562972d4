/*
 * Writes the shared mobile controller type each frame from the time gathered so far.
 */
#include "content/hud/ControllerTypeCycler.h"

#include "engine/core/Time.h"
#include "game/vehicles/VehicleDriveSettings.h"

namespace content {

void ControllerTypeCycler::Update() {
    using Type = game::VehicleDriveSettings::MobileControllerType;
    elapsed_ += eng::Time::deltaTime();
    // With an interval of 1, 5.3 seconds give 5 % 4 = 1; a zero or negative interval holds type 0
    // instead of dividing by it.
    const int step = interval > 0.0f ? static_cast<int>(elapsed_ / interval) % 4 : 0;
    game::VehicleDriveSettings::mobileControllerType = static_cast<Type>(step);
}

}  // namespace content
