#include "engine/anim/TwoBoneIK.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace eng {

namespace {

constexpr float kTiny = 1e-6f;

// Any unit vector at right angles to n.
Vector3 Perpendicular(const Vector3& n) {
    const Vector3 other = std::fabs(n.y) < 0.9f ? Vector3::up() : Vector3::right();
    return Vector3::Cross(n, other).normalized();
}

// The part of v at right angles to unit n, as a unit vector, or zero when there is none.
Vector3 Across(const Vector3& v, const Vector3& n) {
    const Vector3 p = v - n * Vector3::Dot(v, n);
    const float m = p.magnitude();
    return m > kTiny ? p / m : Vector3::zero();
}

}  // namespace

TwoBoneIK::Result TwoBoneIK::Solve(const Vector3& root, const Vector3& mid, const Vector3& end,
                                   const Vector3& target, const Vector3& pole) {
    const float upper = Vector3::Distance(root, mid);
    const float lower = Vector3::Distance(mid, end);
    Result r;
    if (upper < kTiny || lower < kTiny) {  // nothing to bend: a single bone reaching for the target
        const Vector3 toTarget = target - root;
        const float length = upper + lower;
        const Vector3 dir = toTarget.magnitude() > kTiny ? toTarget.normalized() : (end - root).normalized();
        r.mid = upper < kTiny ? root : root + dir * upper;
        r.end = root + dir * length;
        r.reached = Vector3::Distance(r.end, target) < 1e-4f;
        return r;
    }

    Vector3 toTarget = target - root;
    float distance = toTarget.magnitude();
    Vector3 dir;
    if (distance > kTiny) {
        dir = toTarget / distance;
    } else {
        // A target on the root itself: keep the limb's current direction.
        const Vector3 current = end - root;
        dir = current.magnitude() > kTiny ? current.normalized() : (mid - root).normalized();
    }

    const float longest = upper + lower;
    const float shortest = std::fabs(upper - lower);
    r.reached = distance <= longest && distance >= shortest;
    const float d = std::clamp(distance, std::max(shortest, kTiny), longest);

    // The bend goes towards the pole; without a usable pole, the way the limb already bends.
    Vector3 bend = Across(pole - root, dir);
    if (bend == Vector3::zero()) bend = Across(mid - root, dir);
    if (bend == Vector3::zero()) bend = Perpendicular(dir);

    // Law of cosines for the angle at the root.
    const float cosRoot =
        std::clamp((upper * upper + d * d - lower * lower) / (2.0f * upper * d), -1.0f, 1.0f);
    const float sinRoot = std::sqrt(std::max(0.0f, 1.0f - cosRoot * cosRoot));
    r.mid = root + dir * (upper * cosRoot) + bend * (upper * sinRoot);
    r.end = root + dir * d;
    return r;
}

void TwoBoneIK::Apply(Transform& upper, Transform& lower, Transform& end, const Vector3& target,
                      const Vector3& pole, float weight) {
    weight = std::clamp(weight, 0.0f, 1.0f);
    if (weight <= 0.0f) return;
    const Vector3 a = upper.position(), b = lower.position(), c = end.position();
    const Vector3 goal = Vector3::LerpUnclamped(c, target, weight);
    const Result r = Solve(a, b, c, goal, pole);

    // Swing each bone so its child lands where the solve put it.
    const Vector3 fromUpper = b - a, toUpper = r.mid - a;
    if (fromUpper.magnitude() > kTiny && toUpper.magnitude() > kTiny)
        upper.SetRotation(Quaternion::FromToRotation(fromUpper, toUpper) * upper.rotation());
    const Vector3 midNow = lower.position();
    const Vector3 fromLower = end.position() - midNow, toLower = r.end - midNow;
    if (fromLower.magnitude() > kTiny && toLower.magnitude() > kTiny)
        lower.SetRotation(Quaternion::FromToRotation(fromLower, toLower) * lower.rotation());
}

void TwoBoneIK::ApplyRotation(Transform& end, const Quaternion& rotation, float weight) {
    weight = std::clamp(weight, 0.0f, 1.0f);
    if (weight <= 0.0f) return;
    end.SetRotation(Quaternion::Slerp(end.rotation(), rotation, weight));
}

}  // namespace eng
