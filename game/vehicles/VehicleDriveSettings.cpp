/*
 * The label and the conversion read the same setting, so they agree: 10 m/s gives 36 KMH or about
 * 22.4 MPH.
 */
#include "game/vehicles/VehicleDriveSettings.h"

namespace game {

namespace {
constexpr float kKmhPerMetreSecond = 3.6f;
constexpr float kMphPerMetreSecond = 2.2369363f;
}  // namespace

const char* VehicleDriveSettings::UnitName() { return units == Units::MPH ? "MPH" : "KMH"; }

float VehicleDriveSettings::FromMetresPerSecond(float metresPerSecond) {
    return metresPerSecond * (units == Units::MPH ? kMphPerMetreSecond : kKmhPerMetreSecond);
}

}  // namespace game
