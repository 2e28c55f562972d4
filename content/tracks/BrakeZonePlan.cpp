/*
 * Derives a speed limit for every road sample and cuts the lap into boxes that carry those limits.
 * SpeedProfile caps each sample by the bend around it, then lowers the samples before a bend so
 * that braking can reach its speed. Build groups the profile into stretches and emits a volume for
 * each one whose lowest speed is under the cut-off. Tuning fields are in km/h, while the profile
 * is worked out in m/s.
 */
#include "content/tracks/BrakeZonePlan.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/math/Quaternion.h"

namespace content {

using eng::Vector3;

namespace {

constexpr float kKmh = 3.6f;
// A bend is judged by its tightest curvature this many samples either side.
constexpr int kCurvatureWindow = 4;

}  // namespace

std::vector<float> BrakeZonePlan::SpeedProfile(const TrackLayout& layout) const {
    const std::vector<RoadSample>& samples = layout.samples();
    const int n = static_cast<int>(samples.size());
    std::vector<float> speed(static_cast<size_t>(n), 0.0f);  // m/s
    if (n == 0) return speed;
    const float top = ceiling / kKmh;
    for (int i = 0; i < n; ++i) {
        float tightest = 0.0f;
        for (int k = -kCurvatureWindow; k <= kCurvatureWindow; ++k)
            tightest = std::max(tightest, std::fabs(samples[static_cast<size_t>((i + k + n) % n)].curvature));
        // From speed squared times curvature equals grip: curvature 0.02 with grip 6 allows
        // sqrt(300), about 17.3 m/s or 62 km/h. The threshold keeps straights from dividing by
        // zero.
        speed[static_cast<size_t>(i)] =
            tightest > 1e-6f ? std::min(top, std::sqrt(sidewaysGrip / tightest)) : top;
    }
    // Braking carried backwards; twice round so the lap's end sees the bends after the line.
    for (int pass = 0; pass < 2 * n; ++pass) {
        const int i = (n - 1 - pass % n + n) % n;
        const int next = (i + 1) % n;
        const float step = TrackLayout::kRoadStep;
        // The fastest speed here that can still brake to the next sample's within one step. It
        // only ever lowers a value.
        const float reach = std::sqrt(speed[static_cast<size_t>(next)] * speed[static_cast<size_t>(next)] +
                                      2.0f * braking * step);
        speed[static_cast<size_t>(i)] = std::min(speed[static_cast<size_t>(i)], reach);
    }
    for (float& v : speed) v *= kKmh;
    return speed;
}

std::vector<TrackVolume> BrakeZonePlan::Build(const TrackLayout& layout) const {
    std::vector<TrackVolume> zones;
    const std::vector<float> speed = SpeedProfile(layout);
    const std::vector<RoadSample>& samples = layout.samples();
    const int n = static_cast<int>(samples.size());
    // At least one sample per box, or the loop below would not advance.
    const int per = std::max(1, static_cast<int>(std::lround(boxLength / TrackLayout::kRoadStep)));
    for (int first = 0; first < n; first += per) {
        const int last = std::min(n, first + per);
        float lowest = 1e9f;
        for (int i = first; i < last; ++i) lowest = std::min(lowest, speed[static_cast<size_t>(i)]);
        if (lowest >= cutOff) continue;
        const float from = samples[static_cast<size_t>(first)].distance;
        const float length = (last - first) * TrackLayout::kRoadStep;
        const RoadSample mid = layout.SampleAt(from + length * 0.5f);
        TrackVolume v;
        v.name = "Brakezone " + std::to_string(zones.size() + 1);
        v.distance = mid.distance;
        const float height = 6.0f;
        // Spans 0.5 m below the road centre to 5.5 m above it.
        v.position = mid.centre + Vector3::up() * (height * 0.5f - 0.5f);
        v.rotation =
            eng::Quaternion::LookRotation(Vector3{mid.forward.x, 0.0f, mid.forward.z}, Vector3::up());
        // A little longer than its stretch so a truck never falls between two boxes.
        v.size = {mid.halfWidth * 2.0f + 4.0f, height, length + 1.0f};
        // A lowest speed of 28 still asks for 35 by default.
        v.value = std::max(minSpeed, lowest);
        zones.push_back(v);
    }
    return zones;
}

}  // namespace content
