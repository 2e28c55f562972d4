/*
 * Turns sliding into points during a race. Update gathers points and raises the multiplier while a
 * drift lasts, then calls BankDrift after an unbroken spell without scoring or once the race is
 * finished. OnCollisionEnter can call FailDrift, which throws the open drift away. Both endings
 * reset the same running values, so the next drift starts from nothing.
 */
#include "game/hud/DriftPointController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/math/Format.h"
#include "game/hud/RaceUI.h"
#include "game/race/RaceManager.h"
#include "game/vehicles/CarDrive.h"
#include "game/vehicles/Motorbike_Controller.h"

namespace game {

namespace {

void ShowStatus(const std::string& text, eng::Color colour) {
    if (RaceUI::instance) RaceUI::instance->ShowDriftRaceInfo(text, colour);
}

}  // namespace

void DriftPointController::OnEnable() {
    // Bikes lean into their slides; they do not score.
    if (GetComponent<Motorbike_Controller>()) SetEnabled(false);
}

void DriftPointController::Start() {
    stats = GetComponent<Statistics>();
    controller = GetComponent<LightDrive>();
    rigid = GetComponent<eng::Rigidbody>();
    carDrive_ = GetComponent<CarDrive>();
    countedLastDrift = true;
    score.driftMultiplier = 1;
    // lastMultiply is the drift time at which the multiplier next rises, not the time of the last
    // rise.
    lastMultiply = multiplyRate;
}

bool DriftPointController::OnPenaltySurface() const {
    if (const LightDrive* l = controller.get(); l && l->onPenaltySurface) return true;
    if (const CarDrive* c = carDrive_.get(); c && c->onPenaltySurface()) return true;
    return false;
}

void DriftPointController::Update() {
    RaceManager* rm = RaceManager::instance;
    if (!rm || rm->raceState != RaceManager::RaceState::Racing) return;
    // The drive knows when it slides; without one the flag is whatever was set from outside.
    if (const CarDrive* c = carDrive_.get())
        drifting = c->drifting();
    else if (const LightDrive* l = controller.get())
        drifting = l->drifting;

    const Statistics* s = stats.get();
    const bool finished = s && s->finishedRace;
    // Past the line nothing more scores; only the drift still open is banked below.
    if (!finished) {
        const float dt = eng::Time::deltaTime();
        // Without a rigid body the speed counts as 0, so nothing scores. The default limit of 10
        // is about 4.5 m/s.
        const float mph = rigid ? rigid->velocity().magnitude() * kMph : 0.0f;
        const bool wrongWay = s && s->goingWrongway;
        if (drifting && mph > minDriftSpeed && !wrongWay) {
            // Sliding on a penalty surface freezes the drift: no points are added, but the
            // countdown to banking stands still too.
            if (OnPenaltySurface()) return;
            countedLastDrift = false;
            score.currentDriftPoints += 500.0f * dt;
            currentDriftTime += dt;
            // Each scoring frame restarts the wait, so short straight stretches between slides
            // join into one drift.
            driftSuccessCounter = 0;
            // With a rate of 5 the multiplier becomes 2 just after 5 s of drifting, 3 after 10 s,
            // and reaches the cap of 10 after 45 s.
            if (score.driftMultiplier < maxMultiply && currentDriftTime > lastMultiply) {
                score.driftMultiplier += 1;
                lastMultiply += multiplyRate;
            }
        } else if (driftSuccessCounter >= driftSuccessTime) {
            // The counter stays at its limit while driving straight, so this flag keeps the same
            // drift from being banked again each frame.
            if (countedLastDrift) return;
            countedLastDrift = true;
            BankDrift();
        } else {
            driftSuccessCounter += dt;
        }
    }
    // A finished race banks the open drift at once, without the waiting time, and the flag lets
    // that happen only once.
    if (finished && score.currentDriftPoints > 0 && !countedFinalDrift) {
        countedFinalDrift = true;
        BankDrift();
    }
}

void DriftPointController::BankDrift() {
    // After a crash the waiting spell still runs out and calls this with no points, which must not
    // show a message.
    if (score.currentDriftPoints <= 0) return;
    score.longestDrift = std::max(score.longestDrift, currentDriftTime);
    score.bestDrift = std::max(score.bestDrift, score.currentDriftPoints * score.driftMultiplier);
    // The message shows exactly what goes into the bank.
    const auto banked = static_cast<int64_t>(score.driftMultiplier) *
                        static_cast<int64_t>(std::floor(score.currentDriftPoints));
    // Points are rounded down before multiplying: 1234.5 at multiplier 3 banks 3702.
    ShowStatus("+ " + eng::Format::N0Int(banked), eng::Color{0, 1, 0, 1});
    score.totalDriftPoints += static_cast<float>(banked);
    score.driftMultiplier = 1;
    score.currentDriftPoints = 0;
    currentDriftTime = 0;
    lastMultiply = multiplyRate;
}

// Only the open drift is lost; the total, the best and the longest drift stay as they are.
void DriftPointController::FailDrift() {
    ShowStatus("Drift Failed!", eng::Color{1, 0, 0, 1});
    score.currentDriftPoints = 0;
    currentDriftTime = 0;
    score.driftMultiplier = 1;
    lastMultiply = multiplyRate;
}

void DriftPointController::OnCollisionEnter(const eng::Collision& collision) {
    const double now = eng::Time::timeAsDouble();
    if (now < lastcrash) return;
    // Further contacts within a second are ignored, so one crash with several hits is handled
    // once.
    lastcrash = now + 1.0;
    if (currentDriftTime <= 0 || collision.relativeVelocity.magnitude() < 5.0f) return;
    // Coming down on the wheels after a jump is no crash: every contact pushes the truck up.
    bool landing = collision.contactCount() > 0;
    // A normal with y of 0.7 tilts about 45 degrees from upright. A single steeper contact, such
    // as a wall touched while landing, makes it a crash.
    for (const eng::ContactPoint& c : collision.contacts()) landing = landing && c.normal.y >= 0.7f;
    if (landing) return;
    FailDrift();
}

float DriftPointController::totalDriftPoints() const {
    return score.totalDriftPoints;
}

// The raw points of the open drift, before the multiplier is applied.
float DriftPointController::currentDriftPoints() const {
    return score.currentDriftPoints;
}

float DriftPointController::driftMultiplier() const {
    return static_cast<float>(score.driftMultiplier);
}

float DriftPointController::bestDrift() const {
    return score.bestDrift;
}

float DriftPointController::longestDrift() const {
    return score.longestDrift;
}

}  // namespace game
