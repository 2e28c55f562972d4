/*
 * Holds the settings of the eight built-in arenas as code. Derby and FreeMode each start from a
 * default ArenaPlan and overwrite only some fields, so a change to those defaults reaches the
 * arenas that don't set the field. All builds the whole list afresh on every call, and Named
 * searches such a list by scene name.
 */
#include "content/arenas/ArenaPlans.h"

#include <string>

namespace content {

namespace {

// Width and length stay at ArenaRamp's defaults, 7 and 10, so the ramps here share one footprint
// and differ only in height.
ArenaRamp Ramp(float angle, float distance, float yaw = 0.0f, float height = 2.0f) {
    ArenaRamp r;
    r.angle = angle;
    r.distance = distance;
    r.yaw = yaw;
    r.height = height;
    return r;
}

ArenaHazard Hazard(HazardKind kind, float angle, float distance) {
    ArenaHazard h;
    h.kind = kind;
    h.angle = angle;
    h.distance = distance;
    return h;
}

// Each arena is a little bigger or meaner than the one before: more ramps, more hazards.
ArenaPlan Derby(int level) {
    ArenaPlan a;
    a.sceneName = "Durby Mode" + std::to_string(level);
    // The level indexes this table directly, so it must lie from 0 to 6; a further level needs a
    // title here and a wider loop in All.
    const char* titles[] = {"Dust Pit", "Rust Bowl", "Mud Hole", "Scrapyard Ring", "Canyon Coliseum",
                            "Sandstorm Square", "The Crusher"};
    a.title = titles[level];
    // Steps of 97 give each derby its own seed, from 5000 up to 5582, below the free-drive arena's
    // 6100.
    a.seed = 5000u + static_cast<uint32_t>(level) * 97u;
    switch (level) {
        case 0:
            a.radius = 45.0f;
            a.ramps = {Ramp(90, 0.5f), Ramp(270, 0.5f)};
            break;
        case 1:
            a.radius = 50.0f;
            a.squareness = 3.5f;
            a.floorColor = 0xB8623C;  // rust
            a.ramps = {Ramp(45, 0.55f), Ramp(225, 0.55f)};
            a.hazards = {Hazard(HazardKind::Barrels, 135, 0.6f), Hazard(HazardKind::Barrels, 315, 0.6f)};
            break;
        case 2:
            a.radius = 52.0f;
            a.floor = SurfaceLayer::Mud;
            a.theme = TrackTheme::MudFlats;
            a.centreMound = true;
            a.ramps = {Ramp(0, 0.6f), Ramp(120, 0.6f), Ramp(240, 0.6f)};
            a.hazards = {Hazard(HazardKind::FirePit, 60, 0.55f), Hazard(HazardKind::FirePit, 300, 0.55f)};
            break;
        case 3:
            a.radius = 55.0f;
            a.aspect = 1.35f;
            a.floor = SurfaceLayer::Gravel;
            a.floorColor = 0x77716A;  // oil-stained scrapyard gravel
            a.squareness = 4.0f;
            // A yaw of 90 turns the ramps side-on to the centre: 90 + 180 + 90 is 360, so the
            // first climbs toward +z, and the other, at 540, toward -z.
            a.ramps = {Ramp(90, 0.45f, 90), Ramp(270, 0.45f, 90)};
            a.hazards = {Hazard(HazardKind::SpikeStrip, 0, 0.45f), Hazard(HazardKind::SpikeStrip, 180, 0.45f),
                         Hazard(HazardKind::Barrels, 45, 0.7f), Hazard(HazardKind::Barrels, 225, 0.7f)};
            break;
        case 4:
            a.radius = 60.0f;
            a.theme = TrackTheme::Canyon;
            a.bankHeight = 6.0f;
            a.centreMound = true;
            a.ramps = {Ramp(30, 0.62f), Ramp(150, 0.62f), Ramp(270, 0.62f)};
            a.hazards = {Hazard(HazardKind::FirePit, 90, 0.6f), Hazard(HazardKind::FirePit, 210, 0.6f),
                         Hazard(HazardKind::SpikeStrip, 330, 0.6f)};
            break;
        case 5:
            a.radius = 62.0f;
            a.squareness = 5.0f;
            a.floor = SurfaceLayer::Sand;
            a.floorColor = 0xC4925A;  // deep gold, not the bleached sand outside
            // With the layout's half turn added, the first two ramps head 270 degrees and the last
            // two 450, which is 90. They all run along x, square to the walls, instead of
            // diagonally at the centre.
            a.ramps = {Ramp(45, 0.6f, 45), Ramp(135, 0.6f, -45), Ramp(225, 0.6f, 45), Ramp(315, 0.6f, -45)};
            a.hazards = {Hazard(HazardKind::Barrels, 0, 0.3f), Hazard(HazardKind::SpikeStrip, 90, 0.75f),
                         Hazard(HazardKind::SpikeStrip, 270, 0.75f), Hazard(HazardKind::FirePit, 180, 0.3f)};
            break;
        // Level 6, the only one left that All passes in. The hazards stand at 36, 108, 180, 252
        // and 324 degrees, midway between ramps spaced 72 apart.
        default:
            a.radius = 68.0f;
            a.aspect = 1.2f;
            a.theme = TrackTheme::Canyon;
            a.floorColor = 0x87432E;  // dark red canyon clay
            a.centreMound = true;
            a.truckSlots = 10;
            a.ramps = {Ramp(0, 0.7f), Ramp(72, 0.7f), Ramp(144, 0.7f), Ramp(216, 0.7f), Ramp(288, 0.7f)};
            a.hazards = {Hazard(HazardKind::FirePit, 36, 0.5f), Hazard(HazardKind::FirePit, 180, 0.5f),
                         Hazard(HazardKind::SpikeStrip, 108, 0.55f), Hazard(HazardKind::SpikeStrip, 252, 0.55f),
                         Hazard(HazardKind::Barrels, 324, 0.45f)};
            break;
    }
    return a;
}

// Room to roam: a big bowl with jumps and a course of neon gates to chase.
ArenaPlan FreeMode() {
    ArenaPlan a;
    a.sceneName = "Free Mode";
    a.title = "Free Drive";
    a.radius = 95.0f;
    a.aspect = 1.25f;
    a.squareness = 3.0f;
    a.bankWidth = 20.0f;
    a.bankHeight = 7.0f;
    a.centreMound = true;
    a.pickupPoints = 8;
    a.ramps = {Ramp(0, 0.4f, 0, 2.5f), Ramp(90, 0.75f, 90), Ramp(180, 0.4f, 0, 2.5f), Ramp(270, 0.75f, 90),
               Ramp(45, 0.85f, 60), Ramp(225, 0.85f, 60)};
    a.hazards = {Hazard(HazardKind::Barrels, 135, 0.6f), Hazard(HazardKind::Barrels, 315, 0.6f)};
    a.gateCourse = 6;
    a.seed = 6100u;
    return a;
}

}  // namespace

std::vector<ArenaPlan> ArenaPlans::All() {
    std::vector<ArenaPlan> out;
    for (int level = 0; level <= 6; ++level) out.push_back(Derby(level));
    out.push_back(FreeMode());
    return out;
}

// An unknown name gives a plan of plain defaults and no error, so a caller who needs to know must
// compare sceneName. The list is a temporary that dies with the loop, which is why the match is
// returned as a copy.
ArenaPlan ArenaPlans::Named(std::string_view sceneName) {
    for (ArenaPlan& a : All())
        if (a.sceneName == sceneName) return a;
    return {};
}

}  // namespace content
