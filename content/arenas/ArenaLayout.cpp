/*
 * Turns an arena plan into positions on a bowl-shaped floor for trucks, pick-ups, ramps, hazards,
 * gates and the overview camera. Everything rests on Measure, which tells how far out a ground
 * point lies as a fraction of the floor's outline; OutlinePoint inverts it for a given direction
 * and GroundHeight turns it into a height. The constructor does the placing once and its order
 * matters: the plan is clamped first because these methods divide by its values, and ramps and
 * hazards are stored before the pick-ups because Clear searches them.
 */
#include "content/arenas/ArenaLayout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/math/Mathf.h"

namespace content {

using eng::Mathf;
using eng::Quaternion;
using eng::Vector3;

namespace {
Vector3 Direction(float angleDegrees) {
    float a = angleDegrees * Mathf::Deg2Rad;
    return {std::sin(a), 0.0f, std::cos(a)};
}
}  // namespace

ArenaLayout::ArenaLayout(const ArenaPlan& plan) : plan_(plan) {
    plan_.radius = std::max(plan_.radius, 15.0f);
    plan_.aspect = std::max(plan_.aspect, 0.5f);
    plan_.squareness = std::max(plan_.squareness, 1.5f);
    float lift = TrackLayout::kWaypointHeight;
    Vector3 centre{0.0f, 0.0f, 0.0f};

    for (const ArenaRamp& r : plan_.ramps) {
        Vector3 foot = OutlinePoint(r.angle, r.distance);
        // Facing the centre, turned by the ramp's own yaw: run at it from the edge.
        float yaw = r.angle + 180.0f + r.yaw;
        // A ramp climbs along its local +z. At angle 90 with no yaw of its own it gets 270, so it
        // climbs toward -x, where the centre is.
        ramps_.push_back({foot, Quaternion::Euler(0.0f, yaw, 0.0f), {r.width, r.height, r.length}, {}});
    }
    for (const ArenaHazard& h : plan_.hazards) {
        Vector3 at = OutlinePoint(h.angle, h.distance);
        Vector3 size = h.kind == HazardKind::FirePit   ? Vector3{7.0f, 1.0f, 7.0f}
                       : h.kind == HazardKind::SpikeStrip ? Vector3{9.0f, 0.4f, 1.4f}
                                                          : Vector3{4.0f, 1.3f, 4.0f};
        hazards_.push_back({at, Quaternion::Euler(0.0f, h.angle + 90.0f, 0.0f), size, h.kind});
    }

    // Trucks start round the edge of the floor, nose to the middle.
    int slots = std::max(plan_.truckSlots, 1);
    for (int i = 0; i < slots; ++i) {
        float angle = 360.0f * (i + 0.5f) / slots;
        truckSlots_.push_back(Facing("Slot " + std::to_string(i + 1), OutlinePoint(angle, 0.86f), centre, lift));
    }
    // Pick-ups sit on an inner ring between the ramps, named by their index.
    int picks = std::max(plan_.pickupPoints, 0);
    for (int i = 0; i < picks; ++i) {
        float angle = 360.0f * i / std::max(picks, 1) + 180.0f / std::max(picks, 1);
        // Turn a little further round, or further out, until the spot is clear of ramps and hazards.
        Vector3 at = OutlinePoint(angle, 0.33f);
        // The offsets swing to alternate sides of the first angle and grow: +3.75, -7.5, +11.25
        // degrees and so on. After 24 tries the last spot is kept untested, so every index gets a
        // point.
        for (int k = 0; k < 24 && !Clear(at, 2.0f); ++k)
            at = OutlinePoint(angle + 7.5f * (k + 1) * (k % 2 ? -1.0f : 1.0f) * 0.5f, k < 12 ? 0.33f : 0.45f);
        pickupPoints_.push_back(Facing(std::to_string(i), at, centre, 1.0f));
    }
    for (int i = 0; i < plan_.gateCourse; ++i) {
        float angle = 360.0f * i / plan_.gateCourse;
        // Two degrees further round the ring gives the driving direction; stretching that short
        // step a hundredfold puts the target far ahead.
        Vector3 at = OutlinePoint(angle, 0.62f), next = OutlinePoint(angle + 2.0f, 0.62f);
        gates_.push_back(Facing("Gate " + std::to_string(i + 1), at, at + (next - at) * 100.0f, 0.0f));
    }
    respawn_ = Facing("01", OutlinePoint(200.0f, 0.5f), centre, lift);
    Vector3 eye = OutlinePoint(200.0f, wallScale() + 0.15f);
    eye.y = plan_.bankHeight + plan_.wallHeight + plan_.radius * 0.45f;
    overview_ = {"OverviewCamera", eye, Quaternion::LookRotation(Vector3{0, 2, 0} - eye), 0.0f, {0, 2, 0}};

}

// A superellipse norm, which grows in proportion along any ray from the centre; OutlinePoint
// relies on that. With radius 55 and aspect 1.35, x = 37.125 on the x axis gives 37.125 / 74.25 =
// 0.5.
float ArenaLayout::Measure(float x, float z) const {
    float a = plan_.radius * plan_.aspect, b = plan_.radius, n = plan_.squareness;
    return std::pow(std::pow(std::fabs(x / a), n) + std::pow(std::fabs(z / b), n), 1.0f / n);
}

Vector3 ArenaLayout::OutlinePoint(float angleDegrees, float scale) const {
    Vector3 d = Direction(angleDegrees);
    float m = Measure(d.x, d.z);
    Vector3 p = d * (m > 0.0f ? scale / m : 0.0f);
    p.y = GroundHeight(p.x, p.z);
    return p;
}

// Halfway up a bank 14 wide and 4.5 high, t is 0.5 and the height 2.25. At the wall t reaches 1,
// so the shelf begins without a step.
float ArenaLayout::GroundHeight(float x, float z) const {
    float m = Measure(x, z);
    float beyond = (m - 1.0f) * plan_.radius;
    float t = Mathf::Clamp01(beyond / plan_.bankWidth);
    float h = plan_.bankHeight * Mathf::SmoothStep(0.0f, 1.0f, t);
    // Behind the wall the ground keeps rising gently, where the stands are.
    if (m > wallScale()) h += (m - wallScale()) * plan_.radius * 0.08f;
    return h;
}

// Pieces count as circles of half their diagonal. A 7 by 10 ramp has radius 6.1, taken round its
// middle, half a length ahead of its foot.
bool ArenaLayout::Clear(Vector3 p, float reach) const {
    auto away = [&](Vector3 c, float r) {
        return Vector3::Distance({p.x, 0, p.z}, {c.x, 0, c.z}) > r + reach;
    };
    for (const ArenaPiece& r : ramps_)
        if (!away(r.position + r.rotation * Vector3{0, 0, r.size.z * 0.5f}, std::hypot(r.size.x, r.size.z) * 0.5f))
            return false;
    for (const ArenaPiece& h : hazards_)
        if (!away(h.position, std::hypot(h.size.x, h.size.z) * 0.5f)) return false;
    if (plan_.centreMound && !away({0, 0, 0}, std::hypot(mound().size.x, mound().size.z) * 0.5f)) return false;
    return true;
}

ArenaPiece ArenaLayout::mound() const {
    float r = plan_.radius * 0.2f;
    return {{0, 0, 0}, Quaternion::Euler(0.0f, 45.0f, 0.0f), {r * 1.4f, 2.2f, r * 2.0f}, {}};
}

// The heading is kept level. When both points coincide seen from above, forward stands in, since a
// zero vector has no direction.
TrackPoint ArenaLayout::Facing(std::string name, Vector3 at, Vector3 toward, float lift) const {
    Vector3 flat{toward.x - at.x, 0.0f, toward.z - at.z};
    if (flat.sqrMagnitude() < 1e-6f) flat = Vector3::forward();
    return {std::move(name), at + Vector3::up() * lift, Quaternion::LookRotation(flat), 0.0f, toward};
}

}  // namespace content
