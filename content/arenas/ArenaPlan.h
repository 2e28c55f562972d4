#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "content/tracks/TrackPlan.h"

namespace content {

// What makes a derby hazard hurt: a fire pit burns whatever drives in (a trigger), a spike strip
// and a barrel stack hurt what hits them (solid).
enum class HazardKind { FirePit, SpikeStrip, Barrels };

// A ramp inside an arena, placed in polar form round the centre.
struct ArenaRamp {
    float angle = 0.0f;     // degrees round the centre, 0 along +z, clockwise seen from above
    float distance = 0.5f;  // fraction of the floor radius
    float yaw = 0.0f;       // extra turn of the ramp relative to facing the centre
    float width = 7.0f, length = 10.0f, height = 2.0f;
};

struct ArenaHazard {
    HazardKind kind = HazardKind::FirePit;
    float angle = 0.0f;
    float distance = 0.5f;
};

// A walled bowl: a flat floor of `radius`, a banked ring rising `bankHeight` over `bankWidth`, and
// a wall on top. `squareness` 2 is round, higher values round-cornered squares; `aspect` stretches
// the bowl along x.
struct ArenaPlan {
    std::string sceneName;
    std::string title;
    float radius = 55.0f;
    float aspect = 1.0f;
    float squareness = 2.0f;
    float bankWidth = 14.0f;
    float bankHeight = 4.5f;
    float wallHeight = 3.5f;
    SurfaceLayer floor = SurfaceLayer::Dirt;
    uint32_t floorColor = 0;   // 0xRRGGBB the floor is painted, 0 for its layer's own colour
    TrackTheme theme = TrackTheme::Desert;
    int truckSlots = 8;
    int pickupPoints = 6;
    bool centreMound = false;
    std::vector<ArenaRamp> ramps;
    std::vector<ArenaHazard> hazards;
    int gateCourse = 0;     // neon gates of a free-drive course, 0 for none
    uint32_t seed = 1;
};

}  // namespace content
