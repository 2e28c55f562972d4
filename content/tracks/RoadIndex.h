#pragma once
#include <vector>

#include "content/tracks/TrackLayout.h"

namespace content {

// Finds the road pieces near a point in plan view, on a grid of buckets, so the terrain and the
// prop scatter can ask "how far is the road, and how high is it there" many thousand times.
class RoadIndex {
public:
    // A road piece (the stretch from one sample to the next) seen from a point.
    struct Hit {
        int sample = -1;
        float distance = 0.0f;   // plan-view distance from the centreline
        float lateral = 0.0f;    // signed, positive to the right of travel
        float surfaceHeight = 0.0f;  // road surface height across from the point
    };

    explicit RoadIndex(const TrackLayout& layout, float bucketSize = 20.0f);

    // The nearest piece of every pass of the road within `radius` of (x, z) (a pass: the road
    // once, where it comes back later, as at a crossing or a hairpin, is another pass).
    void Near(float x, float z, float radius, std::vector<Hit>& out) const;
    // The nearest piece within radius; sample -1 when none.
    Hit Nearest(float x, float z, float radius) const;

private:
    // The piece from `sample` to the next seen from (x, z); sample -1 when farther than radius.
    Hit Measure(int sample, float x, float z, float radius) const;

    const TrackLayout& layout_;
    float bucket_;
    float minX_ = 0.0f, minZ_ = 0.0f;
    int nx_ = 0, nz_ = 0;
    std::vector<std::vector<int>> buckets_;
    mutable std::vector<Hit> scratch_;
    std::vector<float> tanBank_, levelHalfWidth_;  // per sample
};

}  // namespace content
