#pragma once
#include <vector>

#include "content/arenas/ArenaPlan.h"
#include "content/tracks/TrackLayout.h"

namespace content {

// A ramp, mound or hazard placed on an arena's floor.
struct ArenaPiece {
    eng::Vector3 position;
    eng::Quaternion rotation;
    eng::Vector3 size;        // footprint width (x), height (y), length (z)
    HazardKind hazard = HazardKind::FirePit;
};

// The plan of an arena: the outline of its floor, its ground height, and where trucks, pick-ups,
// ramps, hazards and gates stand. Angles run clockwise from +z seen from above.
class ArenaLayout {
public:
    explicit ArenaLayout(const ArenaPlan& plan);

    const ArenaPlan& plan() const { return plan_; }
    // 0 at the centre, 1 on the floor's edge, wallScale() at the wall.
    float Measure(float x, float z) const;
    float wallScale() const { return 1.0f + plan_.bankWidth / plan_.radius; }
    // The point at `scale` of the outline in the direction `angle` (degrees), on the ground.
    eng::Vector3 OutlinePoint(float angleDegrees, float scale) const;
    // Ground height of the bowl: flat floor, a smooth bank, a shelf behind the wall.
    float GroundHeight(float x, float z) const;
    // Largest |x| and |z| the wall reaches.
    float extentX() const { return plan_.radius * plan_.aspect * wallScale(); }
    float extentZ() const { return plan_.radius * wallScale(); }

    const std::vector<TrackPoint>& truckSlots() const { return truckSlots_; }
    const std::vector<TrackPoint>& pickupPoints() const { return pickupPoints_; }
    const std::vector<TrackPoint>& gates() const { return gates_; }
    const TrackPoint& respawnPoint() const { return respawn_; }
    const TrackPoint& overviewCamera() const { return overview_; }
    const std::vector<ArenaPiece>& ramps() const { return ramps_; }
    const std::vector<ArenaPiece>& hazards() const { return hazards_; }
    bool hasMound() const { return plan_.centreMound; }
    ArenaPiece mound() const;
    // True when nothing built on the floor comes within `reach` of p.
    bool Clear(eng::Vector3 p, float reach) const;

private:
    TrackPoint Facing(std::string name, eng::Vector3 at, eng::Vector3 toward, float lift) const;

    ArenaPlan plan_;
    std::vector<TrackPoint> truckSlots_, pickupPoints_, gates_;
    TrackPoint respawn_, overview_;
    std::vector<ArenaPiece> ramps_, hazards_;
};

}  // namespace content
