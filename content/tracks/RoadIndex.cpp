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
    for (const RoadSample& r : s) {
        float bank = r.bankDegrees * 0.017453293f;
        tanBank_.push_back(std::tan(bank));
        levelHalfWidth_.push_back(r.halfWidth * std::cos(bank));
    }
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

RoadIndex::Hit RoadIndex::Measure(int sample, float x, float z, float radius) const {
    const auto& s = layout_.samples();
    int n = static_cast<int>(s.size());
    int next = (sample + 1) % n;
    const RoadSample& a = s[static_cast<size_t>(sample)];
    const RoadSample& b = s[static_cast<size_t>(next)];
    float abx = b.centre.x - a.centre.x, abz = b.centre.z - a.centre.z;
    float len2 = abx * abx + abz * abz;
    float t = len2 > 0.0f ? std::clamp(((x - a.centre.x) * abx + (z - a.centre.z) * abz) / len2, 0.0f, 1.0f) : 0.0f;
    float px = a.centre.x + abx * t, pz = a.centre.z + abz * t;
    Hit h;
    h.distance = std::sqrt((x - px) * (x - px) + (z - pz) * (z - pz));
    if (h.distance > radius) return h;  // sample stays -1: too far to matter
    h.sample = sample;
    Vector3 right = Vector3::Lerp(a.right, b.right, t).normalized();
    h.lateral = (x - px) * right.x + (z - pz) * right.z;
    // Across a banked road the surface falls by tan(bank) per level metre to the right, out to the
    // edge at halfWidth cos(bank). Beside the road it is carried on flat from the high edge but
    // continued down past the low one: ground shaped to it is never above the road between samples.
    size_t i0 = static_cast<size_t>(sample), i1 = static_cast<size_t>(next);
    float y0 = a.centre.y + (b.centre.y - a.centre.y) * t;
    float slope = tanBank_[i0] + (tanBank_[i1] - tanBank_[i0]) * t;
    float edge = levelHalfWidth_[i0] + (levelHalfWidth_[i1] - levelHalfWidth_[i0]) * t;
    float level = y0 - slope * std::clamp(h.lateral, -edge, edge);
    float onward = y0 - slope * h.lateral;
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
                Hit h = Measure(i, x, z, radius);
                if (h.sample >= 0) all.push_back(h);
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
