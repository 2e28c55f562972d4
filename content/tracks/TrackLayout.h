#pragma once
#include <functional>
#include <string>
#include <vector>

#include "content/geometry/ClosedSpline.h"
#include "content/kit/TrackPoint.h"
#include "content/tracks/TrackPlan.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace content {

// One cross-section of the road, every `kRoadStep` metres along the lap.
struct RoadSample {
    float distance = 0.0f;
    eng::Vector3 centre;        // road surface at the centreline
    eng::Vector3 forward;       // direction of travel (with the slope)
    eng::Vector3 right;         // level, to the right of travel
    float bankDegrees = 0.0f;   // positive lifts the left edge (a right-hand bend)
    float curvature = 0.0f;     // 1/m, positive turning right
    float halfWidth = 7.0f;
    bool bridge = false;        // carried on piers above the ground
    bool kerbLeft = false, kerbRight = false;
    bool barrierLeft = false, barrierRight = false;
    float runOffLeft = 0.0f, runOffRight = 0.0f;  // gravel beyond the edge, metres; barriers stand past it

    // The road surface at a lateral offset (negative left), following the bank.
    eng::Vector3 SurfaceAt(float lateral) const;
    // The banked right direction across the surface.
    eng::Vector3 bankedRight() const;
};

// A box-shaped volume across the road (gates, zones, triggers); size is local x (across), y, z.
struct TrackVolume {
    std::string name;
    eng::Vector3 position;
    eng::Quaternion rotation;
    eng::Vector3 size;
    float distance = 0.0f;
    float value = 0.0f;      // a brake zone's target speed (km/h), a time gate's seconds to add
};

// A ramp placed on the road surface.
struct RampPlacement {
    eng::Vector3 position;     // foot of the ramp, centre of its width
    eng::Quaternion rotation;  // +Z up the ramp
    RampPlan plan;
};

// Everything about a track that is measured along its centreline: the road cross-sections and
// the race furniture (waypoints, grid slots, gates, zones, camera points). Pure data, built the
// same way every time from the same plan.
class TrackLayout {
public:
    static constexpr float kRoadStep = 2.5f;
    static constexpr float kWaypointHeight = 0.5f;  // above the road surface
    static constexpr float kSlotLength = 5.5f;      // a grid slot's footprint along the road
    static constexpr float kSlotWidth = 3.6f;

    explicit TrackLayout(const TrackPlan& plan);

    const TrackPlan& plan() const { return plan_; }
    const ClosedSpline& spline() const { return spline_; }
    float length() const { return spline_.length(); }
    bool valid() const { return spline_.valid() && !samples_.empty(); }

    std::vector<RoadSample>& samples() { return samples_; }
    const std::vector<RoadSample>& samples() const { return samples_; }
    // Interpolated cross-section at any distance (wraps round the lap).
    RoadSample SampleAt(float distance) const;
    // The heading along the road at a distance, level, with the road's slope as pitch.
    eng::Quaternion RotationAt(float distance) const;

    const std::vector<TrackPoint>& waypoints() const { return waypoints_; }
    const std::vector<TrackPoint>& gridSlots() const { return gridSlots_; }
    const std::vector<TrackPoint>& cameraPoints() const { return cameraPoints_; }
    const TrackPoint& startingGridCamera() const { return startingGridCamera_; }
    const TrackPoint& timeTrialStart() const { return timeTrialStart_; }
    const TrackVolume& finishLine() const { return finishLine_; }
    const std::vector<TrackVolume>& timeGates() const { return timeGates_; }
    const std::vector<TrackVolume>& speedTraps() const { return speedTraps_; }
    const std::vector<TrackVolume>& brakeZones() const { return brakeZones_; }
    const std::vector<TrackVolume>& nitroTriggers() const { return nitroTriggers_; }
    const std::vector<RampPlacement>& ramps() const { return ramps_; }

    // Plan-view extent of the road, and the height a top-down minimap camera needs to see it all
    // with a 60 degree field of view.
    eng::Vector3 boundsMin() const { return boundsMin_; }
    eng::Vector3 boundsMax() const { return boundsMax_; }
    float minimapHeight() const { return minimapHeight_; }

    // Raises the camera points that would sit in a hillside to stand clear of the ground.
    void LiftAboveGround(const std::function<float(float, float)>& groundAt);

private:
    void BuildSamples();
    void MarkKerbsAndBarriers();
    void MarkRunOffs();
    void PlaceWaypoints();
    void PlaceGrid();
    void PlaceGatesAndZones();
    void PlaceCameras();
    TrackVolume VolumeAt(std::string name, float distance, float depth, float height) const;
    std::vector<float> SharpCornerStarts() const;
    std::vector<float> LongStraightStarts() const;

    TrackPlan plan_;
    ClosedSpline spline_;
    std::vector<RoadSample> samples_;
    std::vector<TrackPoint> waypoints_, gridSlots_, cameraPoints_;
    TrackPoint startingGridCamera_, timeTrialStart_;
    TrackVolume finishLine_;
    std::vector<TrackVolume> timeGates_, speedTraps_, brakeZones_, nitroTriggers_;
    std::vector<RampPlacement> ramps_;
    eng::Vector3 boundsMin_, boundsMax_;
    float minimapHeight_ = 100.0f;
};

}  // namespace content
