#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/race/RaceLinks.h"
#include "game/race/Statistics.h"
#include "game/vehicles/CarDrive.h"
#include "game/vehicles/LightDrive.h"

namespace game {

// Scores the player's drifts in a drift race: points grow while sliding fast, the multiplier with
// the drift's length; a drift is banked after a straight spell and lost in a crash.
class DriftPointController : public eng::Behaviour, public RaceLinks::DriftPoints {
public:
    eng::Ref<Statistics> stats;
    eng::Ref<LightDrive> controller;
    eng::Ref<eng::Rigidbody> rigid;
    bool drifting = false;
    float minDriftSpeed = 10, driftSuccessTime = 3, multiplyRate = 5;
    int maxMultiply = 10;
    struct DriftScore {  // read through the getters below
        int driftMultiplier = 1;
        float totalDriftPoints = 0, currentDriftPoints = 0, bestDrift = 0, longestDrift = 0;
    } score;
    float lastMultiply = 5;  // multiplyRate at Start
    float currentDriftTime = 0, driftSuccessCounter = 0;
    double lastcrash = 0;
    bool countedLastDrift = true, countedFinalDrift = false;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const eng::Collision& collision) override;
    float totalDriftPoints() const override;
    float currentDriftPoints() const override;
    float driftMultiplier() const override;
    float bestDrift() const override;
    float longestDrift() const override;
    void BankDrift();
    void FailDrift();
    static constexpr float kMph = 2.237f;

private:
    bool OnPenaltySurface() const;
    eng::Ref<CarDrive> carDrive_;
};

}  // namespace game
