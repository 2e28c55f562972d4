#pragma once

namespace game {

// The one settings object every drive shares.
struct VehicleDriveSettings {
    enum class MobileControllerType { TouchScreen = 0, Gyro = 1, SteeringWheel = 2, Joystick = 3 };
    enum class Units { KMH = 0, MPH = 1 };

    // True in the derby: trucks shove harder and take their own collision damage seriously.
    static inline bool overrideBehaviour = false;
    static inline MobileControllerType mobileControllerType = MobileControllerType::TouchScreen;
    static inline Units units = Units::KMH;

    // "KMH" or "MPH", appended to speed texts without a space.
    static const char* UnitName();
    // Converts metres per second to the unit of the units setting.
    static float FromMetresPerSecond(float metresPerSecond);
};

}  // namespace game
