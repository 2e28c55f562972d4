/*
 * Turns control points into a dense closed polyline with a running length for each sample, all in
 * the constructor; the queries then read only that polyline. PointAt wraps the distance and
 * searches the running lengths, TangentAt takes the difference of two such points, and
 * NearestDistanceXZ scans each piece. With fewer than three usable points nothing is sampled, the
 * length stays 0 and the queries answer with defaults.
 */
#include "content/geometry/ClosedSpline.h"

#include <algorithm>
#include <cmath>

namespace content {

using eng::Vector3;

ClosedSpline::ClosedSpline(std::vector<Vector3> controlPoints, int samplesPerSegment) {
    for (const Vector3& p : controlPoints)
        if (points_.empty() || Vector3::Distance(points_.back(), p) > 1e-3f) points_.push_back(p);
    while (points_.size() > 1 && Vector3::Distance(points_.front(), points_.back()) <= 1e-3f) points_.pop_back();
    if (points_.size() < 3) {
        points_.clear();
        return;
    }
    int n = static_cast<int>(points_.size());
    samplesPerSegment = std::max(samplesPerSegment, 4);
    samples_.reserve(static_cast<size_t>(n * samplesPerSegment + 1));
    for (int s = 0; s < n; ++s)
        for (int k = 0; k < samplesPerSegment; ++k)
            samples_.push_back(Evaluate(s, static_cast<float>(k) / samplesPerSegment));
    // The first sample is repeated to close the loop, so its running length is the whole lap: 4
    // points at 48 samples give 193 entries.
    samples_.push_back(samples_.front());
    distances_.resize(samples_.size());
    distances_[0] = 0.0f;
    for (size_t i = 1; i < samples_.size(); ++i)
        distances_[i] = distances_[i - 1] + Vector3::Distance(samples_[i - 1], samples_[i]);
    length_ = distances_.back();
}

// Centripetal parameterisation (alpha 0.5): no cusps or self-loops between control points.
Vector3 ClosedSpline::Evaluate(int segment, float t) const {
    // Adding n keeps the index before segment 0 from going negative: with 4 points, segment 0 uses
    // points 3, 0, 1 and 2.
    int n = static_cast<int>(points_.size());
    const Vector3& p0 = points_[static_cast<size_t>((segment - 1 + n) % n)];
    const Vector3& p1 = points_[static_cast<size_t>(segment % n)];
    const Vector3& p2 = points_[static_cast<size_t>((segment + 1) % n)];
    const Vector3& p3 = points_[static_cast<size_t>((segment + 2) % n)];
    auto knot = [](const Vector3& a, const Vector3& b) {
        return std::max(std::sqrt(Vector3::Distance(a, b)), 1e-4f);
    };
    float t0 = 0.0f;
    float t1 = t0 + knot(p0, p1);
    float t2 = t1 + knot(p1, p2);
    float t3 = t2 + knot(p2, p3);
    // Maps t from 0..1 to the knots of p1 and p2, so the curve passes through both; p0 and p3 only
    // shape it.
    float u = t1 + (t2 - t1) * t;
    Vector3 a1 = p0 * ((t1 - u) / (t1 - t0)) + p1 * ((u - t0) / (t1 - t0));
    Vector3 a2 = p1 * ((t2 - u) / (t2 - t1)) + p2 * ((u - t1) / (t2 - t1));
    Vector3 a3 = p2 * ((t3 - u) / (t3 - t2)) + p3 * ((u - t2) / (t3 - t2));
    Vector3 b1 = a1 * ((t2 - u) / (t2 - t0)) + a2 * ((u - t0) / (t2 - t0));
    Vector3 b2 = a2 * ((t3 - u) / (t3 - t1)) + a3 * ((u - t1) / (t3 - t1));
    return b1 * ((t2 - u) / (t2 - t1)) + b2 * ((u - t1) / (t2 - t1));
}

float ClosedSpline::Wrap(float distance) const {
    if (length_ <= 0.0f) return 0.0f;
    // fmod keeps the sign: on a lap of 100, -30 stays -30 and becomes 70 below.
    float d = std::fmod(distance, length_);
    return d < 0.0f ? d + length_ : d;
}

Vector3 ClosedSpline::PointAt(float distance) const {
    if (samples_.empty()) return {};
    float d = Wrap(distance);
    // Finds the first sample beyond d, so d lies between i - 1 and i; the clamp keeps both valid
    // when d equals the length.
    auto it = std::upper_bound(distances_.begin(), distances_.end(), d);
    size_t i = static_cast<size_t>(std::clamp<std::ptrdiff_t>(it - distances_.begin(), 1,
                                                               static_cast<std::ptrdiff_t>(samples_.size() - 1)));
    float span = distances_[i] - distances_[i - 1];
    float t = span > 0.0f ? (d - distances_[i - 1]) / span : 0.0f;
    return Vector3::LerpUnclamped(samples_[i - 1], samples_[i], t);
}

Vector3 ClosedSpline::TangentAt(float distance) const {
    if (samples_.empty()) return Vector3::forward();
    // A central difference over a metre smooths the kinks of the dense polyline.
    Vector3 t = PointAt(distance + 0.5f) - PointAt(distance - 0.5f);
    t = t.normalized();
    return t == Vector3::zero() ? Vector3::forward() : t;
}

float ClosedSpline::NearestDistanceXZ(Vector3 p) const {
    float best = 1e30f, bestD = 0.0f;
    for (size_t i = 0; i + 1 < samples_.size(); ++i) {
        Vector3 a = samples_[i], b = samples_[i + 1];
        float abx = b.x - a.x, abz = b.z - a.z;
        float len2 = abx * abx + abz * abz;
        float t = len2 > 0.0f ? std::clamp(((p.x - a.x) * abx + (p.z - a.z) * abz) / len2, 0.0f, 1.0f) : 0.0f;
        float dx = a.x + abx * t - p.x, dz = a.z + abz * t - p.z;
        float d2 = dx * dx + dz * dz;
        // Strict, so a tie keeps the earlier piece: at the seam the answer is 0, not the full
        // length.
        if (d2 < best) {
            best = d2;
            bestD = distances_[i] + (distances_[i + 1] - distances_[i]) * t;
        }
    }
    return bestD;
}

}  // namespace content
