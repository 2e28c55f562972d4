#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace eng {
class GameObject;
}

namespace content {

// What a race or derby scene's content offers the game code that wires it up: the holders the
// race manager reads, the points the cameras use, and a few measures of the place. It sits on the
// scene's "Track" (or "Arena") root object.
class TrackInfo : public eng::Component {
public:
    enum class GateKind { TimeCheckpoint, SpeedTrap };
    struct Gate {
        eng::Ref<eng::GameObject> gate;  // the trigger object under the checkpoint holder
        GateKind kind = GateKind::TimeCheckpoint;
        float timeToAdd = 10.0f;
    };
    struct Zone {
        eng::Ref<eng::GameObject> zone;
        float targetSpeed = 50.0f;  // km/h
    };

    std::string sceneName;
    float lapLength = 0.0f;        // metres; 0 in an arena
    float minimapHeight = 100.0f;  // a top-down camera this high sees the whole place
    eng::Vector3 centre;

    eng::Ref<eng::GameObject> pathContainer;        // waypoints in driving order
    eng::Ref<eng::GameObject> spawnpointContainer;  // grid slots in grid order
    eng::Ref<eng::GameObject> checkpointContainer;  // time gates and speed traps in lap order
    eng::Ref<eng::GameObject> finishLine;
    eng::Ref<eng::GameObject> timeTrialStartPoint;
    eng::Ref<eng::GameObject> startingGridCamera;
    eng::Ref<eng::GameObject> cameraPositions;  // trackside camera points
    eng::Ref<eng::GameObject> minimapCamera;
    eng::Ref<eng::GameObject> pickupSpawner;  // arenas: children "0", "1", ...
    eng::Ref<eng::GameObject> respawnPoint;   // free drive: "01"
    eng::Ref<eng::GameObject> trackManager;   // free drive: the gate course
    std::vector<Gate> gates;
    std::vector<Zone> brakeZones;
    std::vector<eng::Ref<eng::GameObject>> nitroTriggers;
    std::vector<eng::Ref<eng::GameObject>> hazards;
};

}  // namespace content
