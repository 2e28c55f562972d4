/*
 * Estimates how far a racer has come along the circuit by nudging progressDistance towards its
 * real position each frame. That distance places the marker ahead and gives the completion
 * percentage. Awake creates the marker and shares it with Statistics, and OnDestroy removes it.
 */
#include "game/race/ProgressTracker.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "game/race/RaceManager.h"
#include "game/race/Statistics.h"

namespace game {

void ProgressTracker::Awake() {
    // Always a marker of its own: a copied racer's reference still points at the original's.
    eng::GameObject* marker = eng::GameObject::Create("pt");
    ownMarker_ = marker;
    target = marker;
    circuit = eng::GameObject::FindObjectOfType<WaypointCircuit>();
    statistics = GetComponent<Statistics>();
    if (Statistics* s = statistics.get()) s->target = marker;
    // From where the racer stands, so the first frame reads no leap from the origin.
    lastPosition = transform().position();
}

void ProgressTracker::Start() {
    if (eng::GameObject* marker = ownMarker_.get())
        marker->SetName(gameObject().name() + " Progress Tracker");
}

void ProgressTracker::OnDestroy() {
    // Destroys the marker created in Awake, even if the public target has since been pointed
    // elsewhere.
    if (eng::GameObject* marker = ownMarker_.get()) eng::Object::Destroy(marker);
}

void ProgressTracker::Update() {
    RaceManager* manager = RaceManager::instance;
    WaypointCircuit* route = circuit.get();
    if (!manager || !route) return;
    const float dt = eng::Time::deltaTime();
    const eng::Vector3 position = transform().position();
    // Skips a zero time step, which would divide by zero. The blend follows dt: from 0, a measured
    // 20 at dt 0.02 gives 0.4.
    if (dt > 0.0f) speed += ((position - lastPosition).magnitude() / dt - speed) * std::clamp(dt, 0.0f, 1.0f);

    if (eng::GameObject* marker = target.get()) {
        marker->transform().SetPosition(route
                                            ->GetRoutePoint(progressDistance + lookAheadForTargetOffset +
                                                            lookAheadForTargetFactor * speed)
                                            .position);
        const eng::Vector3 facing =
            route->GetRoutePoint(progressDistance + lookAheadForSpeedOffset + lookAheadForSpeedFactor * speed)
                .direction;
        marker->transform().SetRotation(eng::Quaternion::LookRotation(facing));
    }

    progressPoint = route->GetRoutePoint(progressDistance);
    const eng::Vector3 delta = progressPoint.position - position;
    // Negative means the racer is past the point, so progress grows by half the gap: 4 ahead adds
    // 2. Above 5 it shrinks likewise, and between 0 and 5 it holds still.
    const float d = eng::Vector3::Dot(delta, progressPoint.direction);
    if (d < 0.0f)
        progressDistance += delta.magnitude() * 0.5f;
    else if (d > 5.0f)
        progressDistance -= delta.magnitude() * 0.5f;
    lastPosition = position;

    const Statistics* stats = statistics.get();
    if (stats && stats->finishedRace) {
        raceCompletion = 100.0f;
    } else if (!stats || !stats->knockedOut) {
        // A knocked-out racer keeps its last percentage. Otherwise 1234 units of 3 laps of 1000
        // give 41.13.
        const float whole = route->Length() * static_cast<float>(manager->totalLaps);
        const float share = whole > 0.0f ? progressDistance / whole * 100.0f : 0.0f;
        raceCompletion = eng::Mathf::Round(share * 100.0f) / 100.0f;
    }
}

}  // namespace game
