#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "content/kit/SurfaceLayer.h"
#include "content/kit/TrackTheme.h"
#include "engine/math/Vector3.h"

namespace content {

// A kicker ramp on one half of the road: take it or drive past it.
struct RampPlan {
    float at = 0.5f;        // fraction of a lap where the ramp's foot is
    float side = 1.0f;      // -1 left half, +1 right half
    float length = 9.0f;
    float height = 1.4f;
    float width = 5.0f;
};

// A wet patch that mirrors the sky and the trucks, lying flat on the road.
struct PuddlePlan {
    float at = 0.0f;        // fraction of a lap
    float lateral = 0.0f;   // metres from the centreline, negative left
    float length = 7.0f;    // along the road
    float width = 4.5f;
};

// Everything a track is made from: the centreline in driving order and what stands along it.
// Distances along the lap are fractions from the start line (0) in driving order.
struct TrackPlan {
    std::string sceneName;
    std::string title;
    // x, elevation, z of the centreline, in driving order; the loop closes by itself.
    std::vector<eng::Vector3> controlPoints;
    float roadWidth = 14.0f;
    SurfaceLayer roadSurface = SurfaceLayer::Asphalt;
    TrackTheme theme = TrackTheme::Desert;
    float maxBankDegrees = 8.0f;
    int gridSlots = 8;
    std::vector<float> speedTraps;
    std::vector<float> timeCheckpoints;
    std::vector<float> brakeZones;      // empty: one before every sharp corner
    std::vector<float> nitroTriggers;   // empty: one on every long straight
    std::vector<RampPlan> ramps;
    std::vector<PuddlePlan> puddles;
    bool walls = false;                 // concrete walls on both sides the whole way (ovals)
    float runOffWidth = 0.0f;           // gravel trap outside every sharp bend, metres; 0 for none
    bool gravelShoulders = false;       // loose gravel rather than dirt along the road's edges
    float hilliness = 1.0f;             // height of the land's own hills away from the road
    int props = 140;
    int cameraPoints = 8;
    uint32_t seed = 1;
};

}  // namespace content
