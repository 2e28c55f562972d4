/*
 * Checks the speed profile and the brake zones that BrakeZonePlan derives from a track layout.
 * Circles of known radius give speeds that can be worked out by hand. The real tracks are then
 * tested sample by sample against the bend limit, the ceiling and the braking distance. Finally
 * the zones are compared with the profile: slow stretches must be covered, and each zone must stay
 * within the plan's speed limits and span the road.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/tracks/BrakeZonePlan.h"
#include "content/tracks/TrackLayout.h"
#include "content/tracks/TrackPlans.h"

namespace {

using content::BrakeZonePlan;
using content::TrackLayout;
using content::TrackPlan;
using content::TrackVolume;

// A round track of one radius, its centreline through 24 points.
TrackPlan Circle(float radius) {
    // Points lie 15 degrees apart, starting at (0, 0, radius); i = 6 gives (radius, 0, 0). The
    // first point is not repeated at the end.
    TrackPlan p;
    p.sceneName = "Circle";
    for (int i = 0; i < 24; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 24.0f;
        p.controlPoints.push_back({radius * std::sin(a), 0.0f, radius * std::cos(a)});
    }
    return p;
}

TEST(BrakeZonePlan, ABendsSpeedFollowsItsRadiusUpToTheCeiling) {
    struct Case {
        float radius;
        float wantKmh;
    };
    const BrakeZonePlan plan;
    // sqrt(grip x radius), in km/h, and never above the ceiling.
    const Case cases[] = {
        {30.0f, std::sqrt(6.0f * 30.0f) * 3.6f},
        {60.0f, std::sqrt(6.0f * 60.0f) * 3.6f},
        {400.0f, 100.0f},
    };
    // Worked out, radius 30 gives sqrt(180) = 13.4 m/s or 48.3 km/h, and radius 60 gives 68.3
    // km/h. Radius 400 would allow 176 km/h, so the ceiling of 100 decides.
    for (const Case& c : cases) {
        const TrackLayout layout(Circle(c.radius));
        ASSERT_TRUE(layout.valid());
        const std::vector<float> speed = plan.SpeedProfile(layout);
        // Curvature is the same all round a circle, so the slowest and the fastest sample must
        // both sit within 10% of the one expected speed.
        const auto [lo, hi] = std::minmax_element(speed.begin(), speed.end());
        EXPECT_NEAR(*lo, c.wantKmh, c.wantKmh * 0.1f) << "radius " << c.radius;
        EXPECT_NEAR(*hi, c.wantKmh, c.wantKmh * 0.1f) << "radius " << c.radius;
        const std::vector<TrackVolume> zones = plan.Build(layout);
        EXPECT_FALSE(zones.empty()) << "below the cut-off all the way round";
    }
}

TEST(BrakeZonePlan, OnEveryTrackTheZonesCoverEveryStretchSlowerThanTheCutOffAndBrakeInTime) {
    const BrakeZonePlan plan;
    for (const TrackPlan& track : content::TrackPlans::All()) {
        const TrackLayout layout(track);
        const std::vector<float> speed = plan.SpeedProfile(layout);
        const auto& samples = layout.samples();
        ASSERT_EQ(speed.size(), samples.size());
        const std::vector<TrackVolume> zones = plan.Build(layout);
        ASSERT_FALSE(zones.empty()) << track.sceneName;
        const size_t n = samples.size();
        for (size_t i = 0; i < n; ++i) {
            // No faster than the bend here allows...
            const float bend = std::fabs(samples[i].curvature);
            // On a near-straight sample the division by the curvature would blow up, and the
            // ceiling is the limit that counts there.
            if (bend > 1e-6f) {
                EXPECT_LE(speed[i], std::sqrt(plan.sidewaysGrip / bend) * 3.6f + 0.01f) << track.sceneName;
            }
            EXPECT_LE(speed[i], plan.ceiling + 0.01f);
            // ...and slow enough to brake for the next sample.
            const float here = speed[i] / 3.6f, next = speed[(i + 1) % n] / 3.6f;
            // This is v² = u² + 2as over one road step, in m/s. The modulo lets the last sample
            // brake for the first, across the start of the lap.
            EXPECT_LE(here * here, next * next + 2.0f * plan.braking * TrackLayout::kRoadStep + 0.01f)
                << track.sceneName << " at " << samples[i].distance;
            if (speed[i] >= plan.cutOff) continue;
            bool covered = false;
            for (const TrackVolume& z : zones) {
                float along = std::fabs(samples[i].distance - z.distance);
                // Takes the shorter way round the lap. With a length of 1000, a sample at 990 and
                // a zone at 10 are 20 apart, not 980.
                along = std::min(along, layout.length() - along);
                // A zone reaches half its size.z to either side of its distance. Its value may not
                // exceed the sample's speed, except that minSpeed is accepted where the profile
                // drops lower.
                if (along <= z.size.z * 0.5f + 0.01f && z.value <= std::max(speed[i], plan.minSpeed) + 0.01f)
                    covered = true;
            }
            EXPECT_TRUE(covered) << track.sceneName << " at " << samples[i].distance << " m, " << speed[i]
                                 << " km/h";
        }
        for (const TrackVolume& z : zones) {
            EXPECT_GE(z.value, plan.minSpeed) << track.sceneName;
            EXPECT_LT(z.value, plan.cutOff) << track.sceneName;
            EXPECT_GE(z.size.x, track.roadWidth) << track.sceneName << " " << z.name;
        }
    }
}

}  // namespace
