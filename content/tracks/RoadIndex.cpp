#include "content/tracks/RoadIndex.h"

#include <algorithm>
#include <cmath>

namespace content {

using eng::Vector3;

namespace {
constexpr int kPassSamples = 30;  // pieces this close along the lap are the same pass of the road
}

RoadIndex::RoadIndex(const TrackLayout& layout, float bucketSize) : layout_(layout), bucket_(bucketSize) {
    const auto& s = layout.samples();
    if (s.empty()) return;
    float margin = bucket_;
    minX_ = layout.boundsMin().x - margin;
    minZ_ = layout.boundsMin().z - margin;
    nx_ = static_cast<int>((layout.boundsMax().x + margin - minX_) / bucket_) + 1;
    nz_ = static_cast<int>((layout.boundsMax().z + margin - minZ_) / bucket_) + 1;
    buckets_.assign(static_cast<size_t>(nx_ * nz_), {});
    int n = static_cast<int>(s.size());
    for (int i = 0; i < n; ++i) {
        // A piece goes in every bucket its two ends touch.
        Vector3 a = s[static_cast<size_t>(i)].centre, b = s[static_cast<size_t>((i + 1) % n)].centre;
        int x0 = static_cast<int>((std::min(a.x, b.x) - minX_) / bucket_);
        int x1 = static_cast<int>((std::max(a.x, b.x) - minX_) / bucket_);
        int z0 = static_cast<int>((std::min(a.z, b.z) - minZ_) / bucket_);
        int z1 = static_cast<int>((std::max(a.z, b.z) - minZ_) / bucket_);
        for (int z = std::max(z0, 0); z <= std::min(z1, nz_ - 1); ++z)
            for (int x = std::max(x0, 0); x <= std::min(x1, nx_ - 1); ++x)
                buckets_[static_cast<size_t>(z * nx_ + x)].push_back(i);
    }
}

RoadIndex::Hit RoadIndex::Measure(int sample, float x, float z) const {
    const auto& s = layout_.samples();
    int n = static_cast<int>(s.size());
    const RoadSample& a = s[static_cast<size_t>(sample)];
    const RoadSample& b = s[static_cast<size_t>((sample + 1) % n)];
    float abx = b.centre.x - a.centre.x, abz = b.centre.z - a.centre.z;
    float len2 = abx * abx + abz * abz;
    float t = len2 > 0.0f ? std::clamp(((x - a.centre.x) * abx + (z - a.centre.z) * abz) / len2, 0.0f, 1.0f) : 0.0f;
    float px = a.centre.x + abx * t, pz = a.centre.z + abz * t;
    Vector3 right = Vector3::Lerp(a.right, b.right, t).normalized();
    Hit h;
    h.sample = sample;
    h.distance = std::sqrt((x - px) * (x - px) + (z - pz) * (z - pz));
    h.lateral = (x - px) * right.x + (z - pz) * right.z;
    // Beside the road the surface is carried on flat from the high edge but continued down
    // past the low one: the ground shaped to it is then never above the road between samples.
    float u = std::clamp(h.lateral, -a.halfWidth, a.halfWidth);
    float level = a.SurfaceAt(u).y + (b.SurfaceAt(u).y - a.SurfaceAt(u).y) * t;
    float onward = a.SurfaceAt(h.lateral).y + (b.SurfaceAt(h.lateral).y - a.SurfaceAt(h.lateral).y) * t;
    h.surfaceHeight = std::min(level, onward);
    return h;
}

void RoadIndex::Near(float x, float z, float radius, std::vector<Hit>& out) const {
    out.clear();
    if (buckets_.empty()) return;
    int n = static_cast<int>(layout_.samples().size());
    int x0 = static_cast<int>(std::floor((x - radius - minX_) / bucket_));
    int x1 = static_cast<int>(std::floor((x + radius - minX_) / bucket_));
    int z0 = static_cast<int>(std::floor((z - radius - minZ_) / bucket_));
    int z1 = static_cast<int>(std::floor((z + radius - minZ_) / bucket_));
    std::vector<Hit>& all = scratch_;
    all.clear();
    for (int bz = std::max(z0, 0); bz <= std::min(z1, nz_ - 1); ++bz)
        for (int bx = std::max(x0, 0); bx <= std::min(x1, nx_ - 1); ++bx)
            for (int i : buckets_[static_cast<size_t>(bz * nx_ + bx)]) {
                Hit h = Measure(i, x, z);
                if (h.distance <= radius) all.push_back(h);
            }
    // Nearest first; a piece counts only when it belongs to a different pass of the road than
    // every piece already taken (a pass being the stretch within kPassSamples of it).
    std::sort(all.begin(), all.end(), [](const Hit& a, const Hit& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.sample < b.sample;
    });
    for (const Hit& h : all) {
        bool samePass = false;
        for (const Hit& o : out) {
            int gap = std::abs(o.sample - h.sample);
            if (std::min(gap, n - gap) < kPassSamples) samePass = true;
        }
        if (!samePass) out.push_back(h);
    }
}

RoadIndex::Hit RoadIndex::Nearest(float x, float z, float radius) const {
    std::vector<Hit> hits;
    Near(x, z, radius, hits);
    Hit best;
    best.distance = radius;
    for (const Hit& h : hits)
        if (h.sample >= 0 && (best.sample < 0 || h.distance < best.distance)) best = h;
    return best;
}

}  // namespace content
