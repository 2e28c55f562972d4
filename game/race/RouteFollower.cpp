/*
 * Steers a truck or motorbike along the route without a player. Each frame the angle to the marker
 * held by Statistics becomes steering, and the bend ahead, read from ProgressTracker's route, sets
 * the speed that throttle and brake work towards. During the race two timers watch for a vehicle
 * that stands still or is lost and ask RaceManager to respawn it. Without a manager, a
 * controllable vehicle, a tracker and a marker, Update does nothing.
 */
#include "game/race/RouteFollower.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/race/ProgressTracker.h"
#include "game/race/RaceManager.h"
#include "game/race/Statistics.h"
#include "game/vehicles/CarDrive.h"
#include "game/vehicles/Motorbike_Controller.h"
#include "game/vehicles/VehicleDrive.h"

namespace game {

namespace {

// Drops the height, so slopes do not add to the angles measured for steering and bends.
eng::Vector3 Flat(eng::Vector3 v) {
    return {v.x, 0.0f, v.z};
}

void TakeTheWheel(eng::GameObject& go) {
    if (auto* car = go.GetComponent<CarDrive>()) car->externallyControlled = true;
}

}  // namespace

void RouteFollower::Awake() {
    TakeTheWheel(gameObject());
}

void RouteFollower::OnEnable() {
    // Repeated on each enable because Statistics::PlayerMode clears the flag when it switches the
    // driver off.
    TakeTheWheel(gameObject());
    stuckTimer_ = 0.0f;
    lostTimer_ = 0.0f;
}

void RouteFollower::Update() {
    RaceManager* manager = RaceManager::instance;
    auto* drive = GetComponent<VehicleDrive>();
    auto* bike = drive ? nullptr : GetComponent<Motorbike_Controller>();
    const bool controlled = drive ? drive->canBeControlled : bike && bike->controllable;
    if (!manager || !controlled) return;
    auto* stats = GetComponent<Statistics>();
    auto* tracker = GetComponent<ProgressTracker>();
    eng::GameObject* marker = stats ? stats->target.get() : nullptr;
    if (!tracker || !marker) return;

    const eng::Transform& t = transform();
    const float angle = eng::Vector3::SignedAngle(
        Flat(t.forward()), Flat(marker->transform().position() - t.position()), eng::Vector3::up());
    // Full lock is reached at 30 degrees off the marker; 15 degrees gives half lock.
    const float steer = std::clamp(angle / 30.0f, -1.0f, 1.0f);

    // Slower into the bends: the route's heading change over the next 40 m.
    float bend = 0.0f;
    if (const WaypointCircuit* route = tracker->circuit.get())
        bend = eng::Vector3::Angle(Flat(tracker->progressPoint.direction),
                                   Flat(route->GetRoutePoint(tracker->progressDistance + 40.0f).direction));
    // With the default settings a bend of 60 degrees gives 90 - 0.5 * 60 = 60 km/h. From 130
    // degrees on, the floor of 25 holds, so the vehicle keeps moving through the sharpest turns.
    const float wanted = std::max(25.0f, targetSpeed - cornerSlowdown * bend);
    const float kmh = tracker->speed * 3.6f;
    // With 60 wanted, 50 km/h gives full throttle, 58 gives the minimum of 0.3 and 60 gives none.
    // Braking starts only above 68, and 70 gives 0.5; the gap between keeps the vehicle from
    // switching back and forth between throttle and brake.
    const float throttle = kmh < wanted ? std::clamp((wanted - kmh) / 10.0f, 0.3f, 1.0f) : 0.0f;
    const float brake = kmh > wanted + 8.0f ? std::clamp((kmh - wanted) / 20.0f, 0.0f, 1.0f) : 0.0f;
    if (drive) {
        drive->steer = steer;
        drive->throttle = throttle;
        drive->brake = brake;
        drive->handbrake = 0.0f;
    } else {  // a motorbike takes the same commands, without a handbrake
        bike->steerInput = steer;
        bike->motorInput = throttle;
        bike->brakeInput = brake;
    }

    // Standing still is normal before the start, and after the finish when racers do not drive on,
    // so the timers run in neither case.
    if (!manager->raceStarted || (stats->finishedRace && !manager->continueAfterFinish)) return;
    const float dt = eng::Time::deltaTime();
    stuckTimer_ = kmh < 2.0f ? stuckTimer_ + dt : 0.0f;
    // Off the road far from the route, or tipped over: no use driving on from there.
    const bool lost = t.up().y < 0.3f ||
                      eng::Vector3::Distance(t.position(), tracker->progressPoint.position) > lostDistance;
    // An up vector below 0.3 means a tilt of more than about 72 degrees. Both timers measure
    // unbroken time: one good frame sets them back to zero.
    lostTimer_ = lost ? lostTimer_ + dt : 0.0f;
    if (stuckTimer_ >= stuckSeconds || lostTimer_ >= lostSeconds) {
        // Both are cleared, so the vehicle gets the full waiting time again after the respawn.
        stuckTimer_ = 0.0f;
        lostTimer_ = 0.0f;
        manager->RespawnRacer(gameObject(), stats->lastPassedNode.get(), 1.0f);
    }
}

}  // namespace game
