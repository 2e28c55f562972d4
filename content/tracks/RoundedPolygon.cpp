/*
 * Turns a closed polygon of corners into a ring of spline control points with rounded bends and
 * eased heights. Both queries work the arcs out afresh from the stored corners through Fillets, so
 * corners may still be added between calls. ControlPoints walks the loop once in plan view, noting
 * the distance run at each point and at each corner's height key, then fills in the heights from
 * those distances. With fewer than three corners there is no loop and no points come out.
 */
#include "content/tracks/RoundedPolygon.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace content {

using eng::Mathf;
using eng::Vector3;

namespace {
Vector3 Flat(Vector3 v) { return {v.x, 0.0f, v.z}; }
// Right of a level direction of travel.
Vector3 RightOf(Vector3 d) { return {d.z, 0.0f, -d.x}; }
}  // namespace

RoundedPolygon& RoundedPolygon::Add(float x, float z, float height, float radius) {
    // A negative radius counts as 0, so such a corner only sets a height.
    corners_.push_back({{x, height, z}, std::max(radius, 0.0f)});
    return *this;
}

std::vector<RoundedPolygon::Fillet> RoundedPolygon::Fillets() const {
    std::vector<Fillet> out;
    size_t n = corners_.size();
    if (n < 3) return out;
    for (size_t i = 0; i < n; ++i) {
        const Corner& prev = corners_[(i + n - 1) % n];
        const Corner& c = corners_[i];
        const Corner& next = corners_[(i + 1) % n];
        Vector3 p = Flat(c.point);
        Vector3 dIn = (p - Flat(prev.point)).normalized();
        Vector3 dOut = (Flat(next.point) - p).normalized();
        float cross = dIn.z * dOut.x - dIn.x * dOut.z;  // > 0 turning right
        float turn = std::atan2(cross, Vector3::Dot(dIn, dOut));
        Fillet f;
        f.height = c.point.y;
        f.turn = turn;
        f.radius = c.radius;
        // Distance from the corner to either end of its arc: a 90 degree turn of radius 40 starts
        // 40 before the corner and ends 40 after it. A zero radius leaves both ends on the corner.
        float t = c.radius * std::tan(std::fabs(turn) * 0.5f);
        f.in = p - dIn * t;
        f.out = p + dOut * t;
        f.centre = f.in + RightOf(dIn) * (turn >= 0.0f ? c.radius : -c.radius);
        out.push_back(f);
    }
    return out;
}

float RoundedPolygon::shortestStraight() const {
    std::vector<Fillet> f = Fillets();
    float shortest = 1e9f;
    for (size_t i = 0; i < f.size(); ++i) {
        const Fillet& a = f[i];
        const Fillet& b = f[(i + 1) % f.size()];
        // Measuring along the edge makes an overlap come out negative: a 100 m edge between two
        // right angles of radius 40 leaves 20, with radius 60 it gives -20.
        Vector3 edge = Flat(corners_[(i + 1) % f.size()].point) - Flat(corners_[i].point);
        // Positive when b's arc starts after a's arc ends along the edge.
        shortest = std::min(shortest, Vector3::Dot(b.in - a.out, edge.normalized()));
    }
    return shortest;
}

std::vector<Vector3> RoundedPolygon::ControlPoints(float spacing) const {
    std::vector<Fillet> f = Fillets();
    std::vector<Vector3> pts;
    if (f.size() < 3) return pts;
    size_t n = f.size();
    // Plan-view points first, with the running length; heights are added at the end.
    std::vector<float> along;
    float travelled = 0.0f;
    auto push = [&](Vector3 p) {
        if (!pts.empty()) travelled += Vector3::Distance(Flat(pts.back()), Flat(p));
        pts.push_back(Flat(p));
        along.push_back(travelled);
    };
    auto straight = [&](Vector3 a, Vector3 b, float t0, float t1) {
        float len = Vector3::Distance(a, b) * (t1 - t0);
        int steps = std::max(1, static_cast<int>(std::ceil(len / spacing)));
        // The end point is left out because the next piece pushes it as its own start; for the
        // closing half, that end is the lap's first point.
        for (int k = 0; k < steps; ++k) push(Vector3::LerpUnclamped(a, b, t0 + (t1 - t0) * k / steps));
    };
    // Each corner's height holds at the middle of its arc.
    std::vector<float> keyAlong, keyHeight;
    auto arc = [&](const Fillet& fi) {
        if (fi.radius <= 0.0f || std::fabs(fi.turn) < 1e-4f) {
            push(fi.in);
            keyAlong.push_back(travelled);
            keyHeight.push_back(fi.height);
            return;
        }
        float arcLen = fi.radius * std::fabs(fi.turn);
        float step = std::clamp(fi.radius * 0.3f, 5.0f, 20.0f);
        // Radius 40 through 90 degrees is 62.8 m of arc, cut at 12 m into 6 steps.
        int steps = std::max(2, static_cast<int>(std::ceil(arcLen / step)));
        Vector3 r0 = fi.in - fi.centre;
        for (int k = 0; k < steps; ++k) {
            // Rotating r0 about the vertical: a right turn is clockwise seen from above.
            float a = fi.turn * k / steps;
            float c = std::cos(a), s = std::sin(a);
            push(fi.centre + Vector3{r0.x * c + r0.z * s, 0.0f, -r0.x * s + r0.z * c});
            if (k == 0) {
                // The arc's first point has just been pushed, so half the arc's length from here
                // reaches its middle.
                keyAlong.push_back(travelled + arcLen * 0.5f);
                keyHeight.push_back(fi.height);
            }
        }
    };
    // Half of the closing straight, every corner with the straight after it, then the other half.
    const Fillet& last = f[n - 1];
    straight(last.out, f[0].in, 0.5f, 1.0f);
    for (size_t i = 0; i < n; ++i) {
        arc(f[i]);
        if (i + 1 < n) straight(f[i].out, f[i + 1].in, 0.0f, 1.0f);
    }
    straight(last.out, f[0].in, 0.0f, 0.5f);
    float lap = travelled + Vector3::Distance(pts.back(), pts.front());
    // Heights ease from key to key round the loop.
    size_t keys = keyAlong.size();
    for (size_t i = 0; i < pts.size(); ++i) {
        float d = along[i];
        size_t k = 0;
        while (k < keys && keyAlong[k] <= d) ++k;
        // Outside the first and last keys, the neighbour comes from the other end of the list,
        // shifted by one lap. With a lap of 1000, a first key at 100 and a last at 700, a point at
        // 900 lies half-way between 700 and 1100.
        float a0 = k == 0 ? keyAlong[keys - 1] - lap : keyAlong[k - 1];
        float h0 = k == 0 ? keyHeight[keys - 1] : keyHeight[k - 1];
        float a1 = k == keys ? keyAlong[0] + lap : keyAlong[k];
        float h1 = k == keys ? keyHeight[0] : keyHeight[k];
        pts[i].y = Mathf::SmoothStep(h0, h1, (d - a0) / std::max(a1 - a0, 1e-3f));
    }
    return pts;
}

}  // namespace content
