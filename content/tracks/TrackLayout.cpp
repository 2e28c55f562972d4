/*
 * Samples the plan's spline at even steps and derives from those samples what stands on or beside
 * the road: kerbs, barriers, gravel traps, waypoints, grid slots, trigger volumes, ramps and
 * cameras. The constructor runs the stages in a fixed order, since the later ones read the
 * curvature, bank and width that BuildSamples stores. Places are given as distances along the lap,
 * wrapped at the start line, so a negative distance means behind it. LiftAboveGround is a separate
 * last step, for when the ground's height is known.
 */
#include "content/tracks/TrackLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/math/Mathf.h"

namespace content {

using eng::Mathf;
using eng::Quaternion;
using eng::Vector3;

namespace {
constexpr float kBankFullCurvature = 1.0f / 60.0f;  // bends this tight get the full bank
// Curvature is one over the radius, so a larger limit means a tighter bend. A 90 m bend gets kerbs
// and an outside barrier but does not count as sharp.
constexpr float kKerbCurvature = 1.0f / 110.0f;
constexpr float kBarrierCurvature = 1.0f / 160.0f;
constexpr float kSharpCurvature = 1.0f / 75.0f;
constexpr float kStraightCurvature = 1.0f / 500.0f;

// Pads with zeros up to `digits`: 7 with 3 digits gives "007", while 0 digits adds no padding.
std::string Numbered(const char* prefix, int n, int digits = 0) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%s%0*d", prefix, digits, n);
    return buf;
}

// Zero along +z and growing towards +x, so a rising heading is a right turn.
float HeadingOf(Vector3 f) { return std::atan2(f.x, f.z); }
}  // namespace

// A positive bank lowers the right side, the inside of a right-hand bend: at 10 degrees, a point 5
// m to the right lies about 0.87 m below the centre.
Vector3 RoadSample::bankedRight() const {
    float b = bankDegrees * Mathf::Deg2Rad;
    return right * std::cos(b) - Vector3::up() * std::sin(b);
}

Vector3 RoadSample::SurfaceAt(float lateral) const { return centre + bankedRight() * lateral; }

TrackLayout::TrackLayout(const TrackPlan& plan) : plan_(plan), spline_(plan.controlPoints) {
    // Without a usable spline there are no samples, and the stages below would index into nothing.
    if (!spline_.valid()) return;
    BuildSamples();
    MarkKerbsAndBarriers();
    PlaceWaypoints();
    PlaceGrid();
    PlaceGatesAndZones();
    PlaceCameras();
}

void TrackLayout::BuildSamples() {
    float len = spline_.length();
    // The count is rounded and the step then stretched to fit, so the last sample is one full step
    // from the first. At least 8 samples also keep the wrapped indices below from going negative,
    // as they reach back 6.
    int n = std::max(8, static_cast<int>(std::lround(len / kRoadStep)));
    float step = len / n;
    samples_.resize(static_cast<size_t>(n));
    std::vector<float> rawBank(samples_.size());
    for (int i = 0; i < n; ++i) {
        RoadSample& s = samples_[static_cast<size_t>(i)];
        s.distance = i * step;
        s.centre = spline_.PointAt(s.distance);
        s.forward = spline_.TangentAt(s.distance);
        Vector3 flat = Vector3{s.forward.x, 0.0f, s.forward.z}.normalized();
        // A vertical tangent has no heading, so any level direction will do to keep `right` at
        // unit length.
        if (flat == Vector3::zero()) flat = Vector3::forward();
        s.right = Vector3::Cross(Vector3::up(), flat);
        s.halfWidth = plan_.roadWidth * 0.5f;
        float h0 = HeadingOf(spline_.TangentAt(s.distance - 5.0f));
        float h1 = HeadingOf(spline_.TangentAt(s.distance + 5.0f));
        // Brings the change into half a turn either way: from 179 to -179 degrees reads as +2, not
        // -358. Divided by the 10 m between the two headings it gives radians per metre, positive
        // to the right.
        float dh = std::remainder(h1 - h0, 2.0f * Mathf::PI);
        s.curvature = dh / 10.0f;
        rawBank[static_cast<size_t>(i)] =
            Mathf::Clamp(s.curvature / kBankFullCurvature, -1.0f, 1.0f) * plan_.maxBankDegrees;
    }
    // Smooth the bank over about 30 m so it rolls in and out of each bend.
    int w = 6;
    for (int i = 0; i < n; ++i) {
        float sum = 0.0f;
        for (int k = -w; k <= w; ++k) sum += rawBank[static_cast<size_t>((i + k + n) % n)];
        samples_[static_cast<size_t>(i)].bankDegrees = sum / (2 * w + 1);
    }
    boundsMin_ = boundsMax_ = samples_[0].centre;
    for (const RoadSample& s : samples_) {
        boundsMin_ = Vector3::Min(boundsMin_, s.centre);
        boundsMax_ = Vector3::Max(boundsMax_, s.centre);
    }
    float extent = std::max(boundsMax_.x - boundsMin_.x, boundsMax_.z - boundsMin_.z) + plan_.roadWidth + 40.0f;
    // The height from which a view of 60 degrees, looking straight down, just takes in the extent:
    // 600 m across needs about 520 m above the highest point.
    minimapHeight_ = boundsMax_.y + extent * 0.5f / std::tan(30.0f * Mathf::Deg2Rad);
}

void TrackLayout::MarkKerbsAndBarriers() {
    int n = static_cast<int>(samples_.size());
    // Barriers run a little past each bend so a truck that runs wide still meets them.
    std::vector<int> outside(samples_.size(), 0);
    for (int i = 0; i < n; ++i) {
        RoadSample& s = samples_[static_cast<size_t>(i)];
        float k = std::fabs(s.curvature);
        s.kerbLeft = s.kerbRight = k > kKerbCurvature;
        // The outside of a right-hand bend is its left. Where two bends reach the same sample, the
        // one scanned later decides the side.
        if (k > kBarrierCurvature)
            for (int j = -6; j <= 6; ++j) outside[static_cast<size_t>((i + j + n) % n)] = s.curvature > 0 ? -1 : 1;
    }
    for (int i = 0; i < n; ++i) {
        RoadSample& s = samples_[static_cast<size_t>(i)];
        s.barrierLeft = plan_.walls || outside[static_cast<size_t>(i)] < 0;
        s.barrierRight = plan_.walls || outside[static_cast<size_t>(i)] > 0;
    }
    // Must follow the loop above, which assigns both barrier flags and would wipe out those the
    // traps add.
    if (plan_.runOffWidth > 0.0f) MarkRunOffs();
}

void TrackLayout::MarkRunOffs() {
    int n = static_cast<int>(samples_.size());
    // A truck that runs wide does so from the turn-in to well past the exit; the trap is there.
    constexpr int kBefore = 4, kAfter = 16, kEase = 6;
    std::vector<int> trap(samples_.size(), 0);  // -1 left, +1 right
    for (int i = 0; i < n; ++i) {
        float k = samples_[static_cast<size_t>(i)].curvature;
        if (std::fabs(k) <= kSharpCurvature) continue;
        for (int j = -kBefore; j <= kAfter; ++j) trap[static_cast<size_t>((i + j + n) % n)] = k > 0 ? -1 : 1;
    }
    for (int i = 0; i < n; ++i) {
        int side = trap[static_cast<size_t>(i)];
        if (side == 0) continue;
        // Ease the trap's width in and out so the barrier behind it swings out and back smoothly.
        int inside = kEase;
        // Counts the steps to the nearest sample, ahead or behind, that is not in a trap on this
        // side, stopping at kEase.
        for (int d = 1; d < kEase; ++d) {
            const int ahead = trap[static_cast<size_t>((i + d) % n)];
            const int behind = trap[static_cast<size_t>((i - d + n) % n)];
            if (ahead != side || behind != side) {
                inside = d;
                break;
            }
        }
        RoadSample& s = samples_[static_cast<size_t>(i)];
        // For a 10 m trap, the outermost sample gets about 0.7 m, the third 5 m and the sixth the
        // full width.
        float width = plan_.runOffWidth * Mathf::SmoothStep(0.0f, 1.0f, static_cast<float>(inside) / kEase);
        (side < 0 ? s.runOffLeft : s.runOffRight) = width;
        (side < 0 ? s.barrierLeft : s.barrierRight) = true;
    }
}

RoadSample TrackLayout::SampleAt(float distance) const {
    if (samples_.empty()) return {};
    float len = spline_.length();
    float d = spline_.Wrap(distance);
    float step = len / static_cast<float>(samples_.size());
    // Rounding can make d / step reach the sample count at the very end of the lap; the remainder
    // brings it back to 0.
    size_t i = static_cast<size_t>(d / step) % samples_.size();
    size_t j = (i + 1) % samples_.size();
    float t = Mathf::Clamp01((d - samples_[i].distance) / step);
    // Starts as a copy of the sample behind, so flags and widths change in steps, while the
    // position and direction are read exactly from the spline and the bank and curvature are
    // blended.
    RoadSample s = samples_[i];
    const RoadSample& b = samples_[j];
    s.distance = d;
    s.centre = spline_.PointAt(d);
    s.forward = spline_.TangentAt(d);
    Vector3 flat = Vector3{s.forward.x, 0.0f, s.forward.z}.normalized();
    if (flat != Vector3::zero()) s.right = Vector3::Cross(Vector3::up(), flat);
    s.bankDegrees = Mathf::Lerp(s.bankDegrees, b.bankDegrees, t);
    s.curvature = Mathf::Lerp(s.curvature, b.curvature, t);
    return s;
}

Quaternion TrackLayout::RotationAt(float distance) const {
    return Quaternion::LookRotation(SampleAt(distance).forward, Vector3::up());
}

void TrackLayout::PlaceWaypoints() {
    float len = length();
    // Rounds to a whole number of gaps near 12.5 m, so the spacing also holds across the start
    // line: 1010 m gives 81 waypoints about 12.47 m apart.
    int n = std::max(3, static_cast<int>(std::lround(len / 12.5f)));
    float spacing = len / n;
    for (int i = 0; i < n; ++i) {
        float d = i * spacing;
        RoadSample s = SampleAt(d);
        waypoints_.push_back({Numbered("Waypoint ", i + 1, 3), s.centre + Vector3::up() * kWaypointHeight,
                              RotationAt(d), d, {}});
    }
}

void TrackLayout::PlaceGrid() {
    // Two wide, staggered, pole position on the left, every slot behind the line.
    const float firstRow = 8.0f, rowGap = 9.0f, stagger = 3.0f;
    // A quarter of the road's width, or less on a narrow road, so that the slot's outer side stays
    // half a metre inside the edge.
    float lateral = std::min(plan_.roadWidth * 0.25f, plan_.roadWidth * 0.5f - kSlotWidth * 0.5f - 0.5f);
    for (int k = 0; k < plan_.gridSlots; ++k) {
        int row = k / 2, column = k % 2;
        // The slots stand 8, 11, 17 and 20 m behind the line, and so on.
        float d = -(firstRow + row * rowGap + column * stagger);
        RoadSample s = SampleAt(d);
        Vector3 p = s.SurfaceAt(column == 0 ? -lateral : lateral) + Vector3::up() * kWaypointHeight;
        gridSlots_.push_back({Numbered("Slot ", k + 1), p, RotationAt(d), spline_.Wrap(d), {}});
    }
    // Adding one before halving counts a half-filled row as a row. Eight slots give -44, and the
    // camera aims half-way there.
    float back = -(firstRow + ((plan_.gridSlots + 1) / 2) * rowGap);
    RoadSample s = SampleAt(-60.0f);
    timeTrialStart_ = {"TimeTrialStartPoint", s.centre + Vector3::up() * kWaypointHeight, RotationAt(-60.0f),
                       spline_.Wrap(-60.0f), {}};
    // The grid camera stands ahead of the line, high on the left, looking back down the grid.
    RoadSample front = SampleAt(26.0f);
    Vector3 eye = front.SurfaceAt(-front.halfWidth * 0.3f) + Vector3::up() * 9.0f;
    Vector3 target = SampleAt(back * 0.5f).centre + Vector3::up() * 1.0f;
    startingGridCamera_ = {"StartingGridCamera", eye, Quaternion::LookRotation(target - eye), spline_.Wrap(26.0f),
                           target};
}

TrackVolume TrackLayout::VolumeAt(std::string name, float distance, float depth, float height) const {
    RoadSample s = SampleAt(distance);
    TrackVolume v;
    v.name = std::move(name);
    v.distance = spline_.Wrap(distance);
    // The box starts half a metre below the centreline, so a dip or bank leaves no gap under it; 8
    // m of height reaches 7.5 m up.
    v.position = s.centre + Vector3::up() * (height * 0.5f - 0.5f);
    // Only the heading is kept, so the box stands upright on a slope.
    v.rotation = Quaternion::LookRotation(Vector3{s.forward.x, 0.0f, s.forward.z}, Vector3::up());
    v.size = {s.halfWidth * 2.0f + 4.0f, height, depth};
    return v;
}

std::vector<float> TrackLayout::SharpCornerStarts() const {
    std::vector<float> starts;
    int n = static_cast<int>(samples_.size());
    for (int i = 0; i < n; ++i) {
        bool here = std::fabs(samples_[static_cast<size_t>(i)].curvature) > kSharpCurvature;
        // Looking back round the loop keeps a bend that spans the start line from being reported a
        // second time at sample 0.
        bool before = std::fabs(samples_[static_cast<size_t>((i - 1 + n) % n)].curvature) > kSharpCurvature;
        if (here && !before) starts.push_back(samples_[static_cast<size_t>(i)].distance);
    }
    return starts;
}

std::vector<float> TrackLayout::LongStraightStarts() const {
    std::vector<float> starts;
    int n = static_cast<int>(samples_.size());
    int minRun = static_cast<int>(110.0f / kRoadStep);
    int first = 0;
    // Begin the scan on a bend so a straight through the start line is seen whole.
    while (first < n && std::fabs(samples_[static_cast<size_t>(first)].curvature) < kStraightCurvature) ++first;
    if (first == n) return starts;
    int run = 0;
    for (int k = 1; k <= n; ++k) {
        int i = (first + k) % n;
        if (std::fabs(samples_[static_cast<size_t>(i)].curvature) < kStraightCurvature) {
            // Testing for equality reports each straight once, however long it runs; its start
            // lies minRun - 1 samples back.
            if (++run == minRun) starts.push_back(samples_[static_cast<size_t>((i - minRun + 1 + n) % n)].distance);
        } else {
            run = 0;
        }
    }
    return starts;
}

void TrackLayout::PlaceGatesAndZones() {
    float len = length();
    finishLine_ = VolumeAt("FinishLine", 0.0f, 2.0f, 8.0f);
    int k = 0;
    for (float f : plan_.timeCheckpoints) {
        TrackVolume v = VolumeAt(Numbered("Checkpoint ", ++k), f * len, 2.0f, 8.0f);
        v.value = 10.0f;
        timeGates_.push_back(v);
    }
    k = 0;
    for (float f : plan_.speedTraps) speedTraps_.push_back(VolumeAt(Numbered("SpeedTrap ", ++k), f * len, 2.0f, 8.0f));

    std::vector<float> brakeAt;
    for (float f : plan_.brakeZones) brakeAt.push_back(f * len);
    // Zones listed in the plan replace the automatic ones. An automatic zone is centred 25 m
    // before a sharp bend and 40 m long, so it covers from 45 to 5 m before it.
    if (plan_.brakeZones.empty())
        for (float d : SharpCornerStarts()) brakeAt.push_back(d - 25.0f);
    k = 0;
    for (float d : brakeAt) {
        TrackVolume v = VolumeAt(Numbered("Brakezone ", ++k), d, 40.0f, 6.0f);
        // The bend's tightest curvature sets the speed: about 7 m/s^2 of sideways grip.
        float tightest = 1e-4f;
        for (float a = d; a < d + 120.0f; a += kRoadStep) tightest = std::max(tightest, std::fabs(SampleAt(a).curvature));
        // Speed is the square root of grip over curvature, turned into km/h: a 40 m bend gives
        // 16.7 m/s, about 60. The floor on `tightest` avoids dividing by zero on a straight, which
        // ends up at the upper limit of 120.
        v.value = std::clamp(std::sqrt(7.0f / tightest) * 3.6f, 35.0f, 120.0f);
        brakeZones_.push_back(v);
    }

    std::vector<float> nitroAt;
    for (float f : plan_.nitroTriggers) nitroAt.push_back(f * len);
    if (plan_.nitroTriggers.empty())
        for (float d : LongStraightStarts()) nitroAt.push_back(d + 10.0f);
    k = 0;
    for (float d : nitroAt) nitroTriggers_.push_back(VolumeAt(Numbered("NitroTrigger ", ++k), d, 4.0f, 6.0f));

    for (const RampPlan& r : plan_.ramps) {
        float d = r.at * len;
        RoadSample s = SampleAt(d);
        // At side 1 the ramp's outer edge stops 0.3 m inside the road's: on a 12 m road, a ramp 4
        // m wide is centred 3.7 m out.
        float lateral = r.side * (s.halfWidth - r.width * 0.5f - 0.3f);
        RampPlacement p;
        p.plan = r;
        p.position = s.SurfaceAt(lateral);
        // Along the road's slope and bank, so the ramp's foot lies flush on the surface.
        Vector3 up = Vector3::Cross(s.forward, s.bankedRight()).normalized();
        p.rotation = Quaternion::LookRotation(s.forward, up);
        ramps_.push_back(p);
    }
}

// Cameras are first placed from the road's height alone, so a hillside may rise above them. This
// only ever raises a camera, and turns a raised one to face its target again.
void TrackLayout::LiftAboveGround(const std::function<float(float, float)>& groundAt) {
    auto lift = [&](TrackPoint& p, float clearance) {
        float g = groundAt(p.position.x, p.position.z);
        if (p.position.y >= g + clearance) return;
        p.position.y = g + clearance;
        p.rotation = Quaternion::LookRotation(p.lookAt - p.position);
    };
    for (TrackPoint& p : cameraPoints_) lift(p, 4.0f);
    lift(startingGridCamera_, 4.0f);
}

void TrackLayout::PlaceCameras() {
    float len = length();
    int n = std::max(plan_.cameraPoints, 1);
    for (int i = 0; i < n; ++i) {
        // Each camera takes the middle of an equal share of the lap: four on 1000 m stand at 125,
        // 375, 625 and 875.
        float d = (i + 0.5f) * len / n;
        RoadSample s = SampleAt(d);
        // Stand on the outside of the bend, where the trucks come towards the lens.
        float side = s.curvature > 0.0f ? -1.0f : 1.0f;
        Vector3 eye = s.centre + s.right * side * (s.halfWidth + 16.0f) + Vector3::up() * 6.0f;
        Vector3 target = SampleAt(d - 25.0f).centre + Vector3::up();
        cameraPoints_.push_back({Numbered("CameraPoint ", i + 1), eye, Quaternion::LookRotation(target - eye), d, target});
    }
}

}  // namespace content
