#include "content/scene/ProvingGroundAutopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "game/vehicles/CarDrive.h"

namespace content {

using eng::Mathf;
using eng::Vector3;

namespace {
constexpr float kKmh = 3.6f;

// The radius of the circle through three points in plan view (huge when they line up).
float BendRadius(Vector3 a, Vector3 b, Vector3 c) {
    float ab = std::hypot(b.x - a.x, b.z - a.z), bc = std::hypot(c.x - b.x, c.z - b.z),
          ca = std::hypot(a.x - c.x, a.z - c.z);
    float twiceArea = std::fabs((b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z));
    return twiceArea < 1e-3f ? 1e6f : ab * bc * ca / (2.0f * twiceArea);
}
}  // namespace

const ProvingGroundAutopilot::Point& ProvingGroundAutopilot::PointAt(int i) const {
    const int t = static_cast<int>(tour.size());
    if (i < t) return tour[static_cast<size_t>(i)];
    return loop[static_cast<size_t>((i - t) % static_cast<int>(loop.size()))];
}

int ProvingGroundAutopilot::After(int i) const {
    if (i + 1 < count()) return i + 1;
    return loop.empty() ? i : static_cast<int>(tour.size());
}

void ProvingGroundAutopilot::PlanSpeeds() {
    const int n = count();
    planned_.assign(static_cast<size_t>(n), maxKmh / kKmh);
    if (n < 3) return;
    const int t = static_cast<int>(tour.size());
    for (int i = 0; i < n; ++i) {
        const Point& p = PointAt(i);
        int a = i == t && !loop.empty() ? n - 1 : std::max(i - 1, 0);  // the loop closes on itself
        int c = After(i);
        float v = std::sqrt(cornerGrip * BendRadius(PointAt(a).position, p.position, PointAt(c).position));
        planned_[static_cast<size_t>(i)] = p.speedKmh > 0.0f ? p.speedKmh / kKmh : std::min(v, maxKmh / kKmh);
    }
    // Brake in time: no point faster than the next can be reached from; twice round for the loop.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = n - 1; i >= 0; --i) {
            int c = After(i);
            if (c == i) continue;
            float d = Vector3::Distance(PointAt(i).position, PointAt(c).position);
            float reach = std::sqrt(planned_[static_cast<size_t>(c)] * planned_[static_cast<size_t>(c)] +
                                    2.0f * braking * d);
            planned_[static_cast<size_t>(i)] = std::min(planned_[static_cast<size_t>(i)], reach);
        }
}

Vector3 ProvingGroundAutopilot::LookAhead(Vector3 at, float ahead) const {
    Vector3 a = from_;
    int i = next_;
    for (int guard = 0; guard < count(); ++guard) {
        Vector3 b = PointAt(i).position;
        Vector3 ab{b.x - a.x, 0.0f, b.z - a.z};
        float len = ab.magnitude();
        if (len > 1e-3f) {
            float along =
                std::clamp(Vector3::Dot(Vector3{at.x - a.x, 0.0f, at.z - a.z}, ab) / len, 0.0f, len);
            if (along + ahead <= len) return a + (b - a) * ((along + ahead) / len);
            ahead -= len - along;
        }
        at = b;
        a = b;
        if (After(i) == i) return b;
        i = After(i);
    }
    return a;
}

void ProvingGroundAutopilot::FixedUpdate() {
    eng::GameObject* t = truck.get();
    if (!t || count() == 0) return;
    auto* drive = t->GetComponent<game::CarDrive>();
    if (!drive) return;
    if (planned_.size() != static_cast<size_t>(count())) PlanSpeeds();
    drive->externallyControlled = true;
    drive->canBeControlled = true;
    const eng::Transform& tt = t->transform();
    const Vector3 p = tt.position();
    if (!started_) {
        from_ = p;
        started_ = true;
    }
    const float dt = eng::Time::deltaTime();
    const float v = drive->forwardSpeed();

    // On to the next stretch once level with the end of this one.
    for (int guard = 0; guard < count() && After(next_) != next_; ++guard) {
        Vector3 b = PointAt(next_).position;
        Vector3 ab{b.x - from_.x, 0.0f, b.z - from_.z}, ap{p.x - from_.x, 0.0f, p.z - from_.z};
        float len2 = ab.sqrMagnitude();
        if (len2 > 1e-6f && Vector3::Dot(ap, ab) < len2 &&
            Vector3::Distance(Vector3{p.x, 0, p.z}, {b.x, 0, b.z}) > 3.0f)
            break;
        from_ = b;
        next_ = After(next_);
    }

    // Aim at a point a little way along the path; this far off the aim is full lock.
    const float ahead = std::clamp(std::fabs(v) * 0.9f, 8.0f, 35.0f);
    Vector3 local = tt.InverseTransformPoint(LookAhead(p, ahead));
    float aim = std::atan2(local.x, local.z) * Mathf::Rad2Deg;
    float steer = std::clamp(aim / fullSteerAim, -1.0f, 1.0f);

    float target = planned_[static_cast<size_t>(next_)];
    float err = target - v;
    float throttle = err > -0.5f ? std::clamp(0.3f + err * 0.4f, 0.0f, 1.0f) : 0.0f;
    float brake = err < -2.0f ? std::clamp(-err * 0.25f, 0.0f, 1.0f) : 0.0f;

    // Pressed against something and going nowhere: back out a little, wheels the other way.
    stuckFor_ = throttle > 0.5f && std::fabs(v) < 0.5f ? stuckFor_ + dt : 0.0f;
    if (stuckFor_ > 2.5f) {
        backingFor_ = 2.0f;
        stuckFor_ = 0.0f;
    }
    if (backingFor_ > 0.0f) {
        backingFor_ -= dt;
        throttle = 0.0f;
        brake = backingFor_ > 1.9f ? 0.0f : 1.0f;  // let go first: a fresh press at a standstill reverses
        steer = -steer;
    }
    // In the air, hands off: the pedals would tip the truck.
    if (drive->wheelsOnGround() == 0) throttle = brake = steer = 0.0f;
    drive->steer = steer;
    drive->throttle = throttle;
    drive->brake = brake;
    drive->handbrake = PointAt(next_).handbrake && drive->wheelsOnGround() > 0 ? 1.0f : 0.0f;
}

}  // namespace content
