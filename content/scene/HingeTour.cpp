#include "content/scene/HingeTour.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "game/vehicles/MonsterTruckController.h"

namespace content {

using eng::Vector3;

namespace {
constexpr float kReached = 6.0f;        // m from a stop counts as there
constexpr float kFullLockAim = 35.0f;   // degrees off the aim that ask for full lock, at a crawl
}  // namespace

void HingeTour::FixedUpdate() {
    game::MonsterTruckController* t = truck.get();
    if (!t) return;
    t->externallyControlled = true;
    const eng::Transform& tt = t->transform();
    const Vector3 p = tt.position();
    while (next_ < stops.size()) {
        const Vector3 s = stops[next_].point;
        if (Vector3::Distance({p.x, 0.0f, p.z}, {s.x, 0.0f, s.z}) > kReached) break;
        ++next_;
    }
    if (finished()) {
        t->throttle = 0.0f;
        t->steer = 0.0f;
        t->brake = 1.0f;
        return;
    }
    const Stop& stop = stops[next_];
    const Vector3 local = tt.InverseTransformPoint(stop.point);
    const float aim = std::atan2(local.x, local.z) * eng::Mathf::Rad2Deg;
    const float mps = std::fabs(t->speed()) / 3.6f;
    t->steer = std::clamp(aim / kFullLockAim / (1.0f + mps / 6.0f), -1.0f, 1.0f);
    const float top = std::max(t->topSpeed(), 1.0f);
    t->throttle = std::clamp(stop.kmh / top, 0.0f, 1.0f);
    t->brake = 0.0f;
}

}  // namespace content
