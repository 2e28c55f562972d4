/*
 * Holds the tuning rows of the six trucks and turns a row into settings for a drive or into menu
 * bars. ForIndex picks a row and ApplyTo derives gearing, brakes and anti-roll from it. ApplyTo
 * reads the engine's peak revs and torque from the drive, so those must be set and nonzero
 * beforehand. It does not set the weight, which the caller gives the truck separately.
 */
#include "content/trucks/TruckStats.h"

#include <algorithm>

#include "game/vehicles/CarDrive.h"
#include "game/vehicles/Gearbox.h"

namespace content {

namespace {

constexpr float kGravity = 9.81f;
constexpr float kRadPerRpm = 6.2831853f / 60.0f;
constexpr int kGears = 5;
// Top gear reaches the rev limiter this far past the top speed, so the limiter never bites first.
constexpr float kTopGearHeadroom = 1.12f;
// Full brake asks this many g of the tyres; the anti-lock keeps what they cannot take.
constexpr float kBrakeG = 1.4f;

// Dust Devil, Thunder Bolt, Hauler, Sand Viper, Big Iron, Bug Out.
const TruckStats kTrucks[TruckStats::kCount] = {
    {.mass = 1800.0f, .wheelTorque = 13500.0f, .topSpeed = 130.0f, .grip = 1.15f, .steerAngle = 34.0f},
    {.mass = 1600.0f, .wheelTorque = 12500.0f, .topSpeed = 140.0f, .grip = 1.1f, .steerAngle = 36.0f,
     .frontTorqueShare = 0.35f},
    {.mass = 2200.0f, .wheelTorque = 16000.0f, .topSpeed = 150.0f, .grip = 1.1f, .steerAngle = 32.0f},
    {.mass = 1500.0f, .wheelTorque = 12000.0f, .topSpeed = 160.0f, .grip = 1.25f, .steerAngle = 38.0f,
     .frontTorqueShare = 0.45f},
    {.mass = 2500.0f, .wheelTorque = 19000.0f, .topSpeed = 170.0f, .grip = 1.08f, .steerAngle = 31.0f},
    {.mass = 1700.0f, .wheelTorque = 13500.0f, .topSpeed = 180.0f, .grip = 1.2f, .steerAngle = 35.0f},
};

// Maps lo..hi onto 0..1 and clamps outside it; an empty or reversed range gives a full bar instead
// of dividing by zero.
float Bar(float v, float lo, float hi) { return hi > lo ? std::clamp((v - lo) / (hi - lo), 0.0f, 1.0f) : 1.0f; }

}  // namespace

const TruckStats& TruckStats::ForIndex(int index) { return kTrucks[std::clamp(index, 0, kCount - 1)]; }

void TruckStats::ApplyTo(game::CarDrive& drive, float wheelRadius) const {
    drive.maxSpeed = topSpeed;
    drive.grip = grip;
    drive.maxSteerAngle = steerAngle;
    drive.frontTorqueShare = frontTorqueShare;

    game::Gearbox& g = drive.gearbox;
    const float topSpeedMs = topSpeed / 3.6f;
    // Engine turns per wheel turn in top gear. With 6000 rpm, a 0.8 m wheel and 130 km/h this is
    // 628.3 * 0.8 / (1.12 * 36.1), about 12.4.
    const float topOverall = drive.engine.maxEngineRpm * kRadPerRpm * wheelRadius / (kTopGearHeadroom * topSpeedMs);
    // The 1.2 floor keeps first gear shorter than top even when the wheel torque is small for the
    // engine.
    const float firstOverall = std::max(wheelTorque / drive.engine.maxEngineTorque, topOverall * 1.2f);
    // The final drive carries the whole top-gear reduction, so the gear ratios are relative to it
    // and end at 1.
    g.finalDrive = topOverall;
    g.gearRatios = game::Gearbox::Spread(kGears, firstOverall / topOverall, 1.0f);
    g.reverseRatio = g.gearRatios.front();

    drive.maxBrakeTorque = mass * kGravity * kBrakeG * wheelRadius;
    drive.handbrakeTorque = 0.15f * drive.maxBrakeTorque;
    drive.stability.antiRollFront = mass * 4.0f;
    drive.stability.antiRollRear = mass * 3.0f;
}

float TruckStats::SpeedBar() const { return Bar(topSpeed, 120.0f, 180.0f); }
float TruckStats::AccelerationBar() const { return Bar(wheelTorque / mass, 7.0f, 8.2f); }
float TruckStats::HandlingBar() const { return Bar(grip * steerAngle, 32.0f, 48.0f); }
float TruckStats::WeightBar() const { return Bar(mass, 1400.0f, 2600.0f); }
// Grip is below kBrakeG in all six rows, so grip decides: 1.15 gives (1.15 - 1.05) / 0.25 = 0.4.
float TruckStats::BrakingBar() const { return Bar(std::min(kBrakeG, grip), 1.05f, 1.3f); }

}  // namespace content
