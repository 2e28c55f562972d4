#pragma once
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/ui/Text.h"

namespace game {

// A free-roam gate course: its children are the gates, lit one after the other; a lap runs from
// passing the first gate round to it again.
class TrackManager : public eng::Behaviour {
public:
    std::vector<eng::Ref<eng::GameObject>> waypointArray;
    int waypointCounter = 0;
    eng::Color activeWaypointColor{0.1f, 1, 0.3f, 1}, nextWaypointColor{1, 0.8f, 0.1f, 1},
        inactiveWaypointColor{0.3f, 0.3f, 0.3f, 1};
    float lightRange = 10, waypointSound = 0.2f, lapTime = 0, bestLapTime = 999;
    eng::Ref<eng::Text> lapTime_UI, bestLapTime_UI;
    eng::Ref<eng::GameObject> waypointPrefab;  // for laying out courses only
    static inline std::function<void()> onTrackManagerFinished;
    void Awake() override;
    void Start() override;
    void PassedThroughThisPoint(eng::GameObject& gate);

private:
    void ActivateWaypoint(int i);
    void SetGate(eng::GameObject& gate, bool detector, eng::Color c);
    eng::Routine LapTimer();
    eng::RoutineHandle timer_;  // the running lap timer, if any
};

}  // namespace game
