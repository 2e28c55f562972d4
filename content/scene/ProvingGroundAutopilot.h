#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace eng {
class GameObject;
}

namespace content {

// Shows the Proving Ground off: drives the player's truck on a tour (off the start, over the jump,
// up the strip) and then round the loop road for ever, through the truck's four drive inputs alone,
// the way any other driver would.
class ProvingGroundAutopilot : public eng::Behaviour {
public:
    struct Point {
        eng::Vector3 position;
        float speedKmh = 0.0f;  // 0: as fast as the bend here allows
        bool handbrake = false;  // pulled on the way here: a slide on the skid pad, for show
    };

    eng::Ref<eng::GameObject> truck;
    std::vector<Point> tour;  // driven once, in order
    std::vector<Point> loop;  // then driven round and round
    float cornerGrip = 6.0f;  // m/s^2 of sideways pull it corners with
    float braking = 6.0f;     // m/s^2 it plans its braking with
    float maxKmh = 140.0f;
    float fullSteerAim = 20.0f;  // degrees off the aim that give full lock

    // The target speed of every point, from the bends and the braking to them (call after filling).
    void PlanSpeeds();
    int pointIndex() const { return next_; }
    void FixedUpdate() override;

private:
    const Point& PointAt(int i) const;
    int After(int i) const;  // the point after i: the loop closes on itself; the tour's end stays
    int count() const { return static_cast<int>(tour.size() + loop.size()); }
    // The point `ahead` metres on along the path from the truck's place beside the current stretch.
    eng::Vector3 LookAhead(eng::Vector3 at, float ahead) const;
    std::vector<float> planned_;
    eng::Vector3 from_;  // the start of the stretch being driven
    int next_ = 0;       // its end
    bool started_ = false;
    float stuckFor_ = 0.0f;    // seconds pressing on without moving
    float backingFor_ = 0.0f;  // seconds left reversing out
};

}  // namespace content
