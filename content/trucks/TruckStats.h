#pragma once

namespace game {
class CarDrive;
}

namespace content {

// How each of the catalogue's six trucks drives, in catalogue order. The templates apply a row to
// the truck's CarDrive; the menu draws its stat bars from the same rows.
struct TruckStats {
    float mass = 2000.0f;         // kg
    float wheelTorque = 10000.0f;  // N m at the wheels in first gear at the engine's peak, all four together
    float topSpeed = 130.0f;       // km/h
    float grip = 1.0f;             // tyre friction, 1 = standard
    float steerAngle = 34.0f;      // degrees of full lock at walking pace
    float frontTorqueShare = 0.4f;

    static constexpr int kCount = 6;
    // Catalogue index 0..5 (clamped).
    static const TruckStats& ForIndex(int index);

    // Engine, gearing, brakes, tyres, steering and chassis helpers of the drive, for a truck whose
    // wheels have the given radius.
    void ApplyTo(game::CarDrive& drive, float wheelRadius) const;

    // Stat bars in 0..1, relative to the range of the six trucks.
    float SpeedBar() const;
    float AccelerationBar() const;
    float HandlingBar() const;
    float WeightBar() const;
    // The stop the tyres can hold, in g, on the same 0..1 scale.
    float BrakingBar() const;
};

}  // namespace content
