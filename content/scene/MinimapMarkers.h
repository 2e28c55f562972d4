#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace eng {
class GameObject;
}

namespace content {

// What the minimap camera draws, on its object: the route as a pale ribbon and an arrow per racer
// (the player's larger and orange, drawn over the rest), all on the minimap's own layer high above
// the track, and the camera's viewport kept a square in the top-right corner of the screen.
class MinimapMarkers : public eng::Behaviour {
public:
    static constexpr int kLayer = 13;  // drawn by the minimap camera alone

    eng::Ref<eng::GameObject> route;  // the waypoints, in driving order
    float planeHeight = 300.0f;       // m: the map is laid out this high
    float mapWidth = 400.0f;          // m across what the map shows
    float screenShare = 0.30f;        // of the screen's height, the map's side
    float margin = 16.0f;             // px from the screen's edges
    bool drawRacerArrows = true;      // off when the race's own racer pointers mark the racers

    void Start() override;
    void LateUpdate() override;

    size_t markerCount() const { return markers_.size(); }

private:
    struct Marker {
        eng::Ref<eng::Transform> racer;
        eng::Ref<eng::GameObject> arrow;
        bool player = false;
    };
    void BuildRibbon();
    void FindRacers();
    void PlaceViewport();
    std::vector<Marker> markers_;
    bool searched_ = false;
};

}  // namespace content
