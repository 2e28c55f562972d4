#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "game/race/route/RoutePoint.h"
#include "game/race/route/WaypointCircuit.h"

namespace game {

class Statistics;

// Follows a racer along the route: how far round it is, a marker point ahead of it that the
// racer's statistics and drivers aim at, and its share of the whole race in percent.
class ProgressTracker : public eng::Behaviour {
public:
    eng::Ref<WaypointCircuit> circuit;
    float lookAheadForTargetOffset = 20.0f;
    float lookAheadForTargetFactor = 0.1f;
    float lookAheadForSpeedOffset = 20.0f;
    float lookAheadForSpeedFactor = 0.5f;
    eng::Ref<eng::GameObject> target;  // the marker ahead on the route
    eng::Ref<Statistics> statistics;
    float progressDistance = 0.0f;
    float raceCompletion = 0.0f;  // percent, two decimals
    float speed = 0.0f;           // smoothed, units per second
    eng::Vector3 lastPosition;
    RoutePoint progressPoint;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    eng::Ref<eng::GameObject> ownMarker_;
};

}  // namespace game
