#include "content/scene/HingeTour.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "game/vehicles/MonsterTruckController.h"

namespace content {

using eng::Vector3;

namespace {
constexpr float kReached = 6.0f;        // m from a stop counts as there
constexpr float kFullLockAim = 20.0f;   // degrees off the aim that ask for full lock
}  // namespace

void HingeTour::FixedUpdate() {
    game::MonsterTruckController* t = truck.get();
    if (!t) return;
    t->externallyControlled = true;
    const eng::Transform& tt = t->transform();
    const Vector3 p{tt.position().x, 0.0f, tt.position().z};
    // On to the next stop once there, or once level with it on the way from the last one.
    while (next_ < stops.size()) {
        const Vector3 s{stops[next_].point.x, 0.0f, stops[next_].point.z};
        const Vector3 from = next_ > 0 ? Vector3{stops[next_ - 1].point.x, 0.0f, stops[next_ - 1].point.z} : p;
        const bool level = next_ > 0 && Vector3::Dot(p - s, s - from) > 0.0f;
        if (Vector3::Distance(p, s) > kReached && !level) break;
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
    const float dt = eng::Time::deltaTime();
    // The truck narrows its own lock with speed, so the same aim asks for the same share of it.
    float steer = std::clamp(aim / kFullLockAim, -1.0f, 1.0f);
    float throttle = std::clamp(stop.kmh / std::max(t->topSpeed(), 1.0f), 0.0f, 1.0f);
    // Pushing against something and going nowhere: back off a little, wheels the other way.
    stuckFor_ = mps < 0.5f && backingFor_ <= 0.0f ? stuckFor_ + dt : 0.0f;
    if (stuckFor_ > 1.5f) {
        backingFor_ = 2.0f;
        stuckFor_ = 0.0f;
    }
    if (backingFor_ > 0.0f) {
        backingFor_ -= dt;
        throttle = -0.4f;
        steer = -steer;
    }
    t->steer = steer;
    t->throttle = throttle;
    t->brake = 0.0f;
}

}  // namespace content
