#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace eng {
class GameObject;
}

namespace game {

class VehicleDrive;

// One truck's figures from the drive test; a figure it never reached is negative.
struct DriveTestResult {
    std::string name;
    float zeroTo60 = -1.0f;     // s from rest to 60 km/h
    float zeroTo100 = -1.0f;    // s from rest to 100 km/h
    float topSpeed = 0.0f;      // km/h, the most it made on the straight
    float brake100To0 = -1.0f;  // m to stop from 100 km/h under full brake
    float lateralG = 0.0f;      // on a steady full-lock circle at circleSpeed
    bool rolled = false;        // it went over on the circle
    float circleSpeed = 0.0f;   // km/h it held while lateralG was measured (not in the report)
};

// A scripted test drive of each truck, through its four inputs only: full throttle from rest along
// a long flat straight, full brake from 100 km/h, then a steady full-lock circle on a flat pad (entered
// at the circle's speed). Each
// run uses a fresh copy of the truck's template, one truck at a time, so one seed gives one report.
// Without a straight and a pad from the scene it lays its own flat strip far below the scene.
class DriveTest : public eng::Behaviour {
public:
    struct Truck {
        std::string templateName;  // "PlayerVehicles/Buggy0"
        std::string name;          // in the report; the template name when empty
    };
    std::vector<Truck> trucks;  // empty: the six "PlayerVehicles/Buggy0..5"; any kind of drive

    eng::Ref<eng::Transform> straightStart;  // start of the straight, facing along it
    float straightLength = 2500.0f;          // m
    eng::Ref<eng::Transform> circlePad;      // where the circle starts, facing along its first heading

    float maxThrottleTime = 40.0f;  // s of full throttle at most
    float circleSpeed = 40.0f;      // km/h
    float circleSettleTime = 8.0f;  // s on the circle before measuring
    float circleMeasureTime = 4.0f;

    // Called once, after the last truck.
    std::function<void(const DriveTest&)> onFinished;

    bool finished() const { return phase_ == Phase::Done; }
    const std::vector<DriveTestResult>& results() const { return results_; }
    // {"trucks":[{"name":..,"zeroTo60":..,"zeroTo100":..,"topSpeed":..,"brake100To0":..,"lateralG":..,
    // "rolled":..}, ...]}; figures never reached are null.
    std::string ReportJson() const;

    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    enum class Phase { Idle, Settle, Throttle, Slow, Brake, CircleRunUp, CircleSettle, CircleMeasure, Done };
    void LayStrip();
    bool Spawn(const eng::Transform& at);
    void Next(Phase phase);
    void EndTruck();
    void HoldLine(VehicleDrive& drive) const;
    void Circle(VehicleDrive& drive, float dt);

    std::vector<DriveTestResult> results_;
    std::vector<eng::Ref<eng::GameObject>> ownStrip_;
    eng::Ref<eng::GameObject> truck_;
    eng::Ref<VehicleDrive> drive_;
    size_t index_ = 0;
    Phase phase_ = Phase::Idle;
    float phaseTime_ = 0.0f;
    float runTime_ = 0.0f;
    float lastSpeed_ = 0.0f;
    float plateauFrom_ = 0.0f;   // km/h at the start of the plateau window
    float plateauTime_ = 0.0f;
    eng::Vector3 brakeFrom_;
    float lastHeading_ = 0.0f;
    float lateralSum_ = 0.0f;
    float speedSum_ = 0.0f;
    int lateralSamples_ = 0;
};

}  // namespace game
